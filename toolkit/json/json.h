#pragma once

#include <nlohmann/json.hpp>

namespace toolkit {

// Ordered so that maps keep the key order they were written in (the shell and the
// statistics sinks compare maps key by key), and integers stay apart from reals.
using Json = nlohmann::ordered_json;

}  // namespace toolkit
