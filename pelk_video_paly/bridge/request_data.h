#pragma once

#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// The values of the shell's requests arrive as texts, numbers included. A missing key
// or a value of another kind fails the request before anything happens; so does a
// number that is not finite.
std::string requestText(const toolkit::Json& data, const char* key);
double requestNumber(const toolkit::Json& data, const char* key);

}  // namespace pelk
