#pragma once

#include <string>

namespace pelk {

// A number written with a fixed count of decimals ("1.00"), as the records carry it.
std::string toStringAsFixed(double value, int decimals);

}  // namespace pelk
