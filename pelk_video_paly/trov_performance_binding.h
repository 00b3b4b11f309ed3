#pragma once

#include "high_available/binding/brel_performance_binding.h"

namespace pelk {

// The process's view binding: the monitor's frame, pointer and lifecycle hooks, in
// place from the first frame on because start-up creates it before anything else.
class TrovPerformanceBinding : public ha::BrelPerformanceBinding {};

}  // namespace pelk
