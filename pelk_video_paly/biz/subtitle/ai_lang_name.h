#pragma once

#include <optional>
#include <string>

namespace pelk {

// The label of an AI subtitle language code; none for a code the service does not
// offer.
std::optional<std::string> aiLangName(const std::string& code);

}  // namespace pelk
