#pragma once

#include <nlohmann/json_fwd.hpp>

namespace toolkit {

// Ordered so that maps keep the key order they were written in (the shell and the
// statistics sinks compare maps key by key), and integers stay apart from reals.
// Headers that only pass Json around include this; the code that reads or builds
// values includes toolkit/json/json.h.
using Json = nlohmann::ordered_json;

}  // namespace toolkit
