#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelk {

// The launch-argument map: filled once at start-up from the texts the host passes,
// never changed afterwards. Every value is a text; a key given without a value holds
// "true".
class Args {
public:
    // Throws toolkit::FormatError on a bad percent escape; the pairs before it stay.
    void parse(const std::vector<std::string>& arguments);
    std::optional<std::string> get(const std::string& key,
                                   std::optional<std::string> defValue = std::nullopt) const;
    const std::map<std::string, std::string>& map() const;

    // The prefix with which the desktop host hands compile-time definitions to the UI
    // engine; it may stand in front of any argument.
    static constexpr const char* kDefinePrefix = "dart-define=";

private:
    std::map<std::string, std::string> m_map;
};

Args& args();

}  // namespace pelk
