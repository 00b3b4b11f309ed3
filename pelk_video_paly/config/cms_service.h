#pragma once

#include <optional>
#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// The remote configuration that arrives with the user information: each key holds a
// list whose first element's first item carries the setting under "value". Readers
// never fail; a missing or misshapen setting reads as nothing and the feature's own
// default applies.
class CMSService {
public:
    enum class ValueType { boolean, integer, real, text, list, map };

    static CMSService& shared();

    // Replaces (never merges) the configuration.
    void setData(toolkit::Json data);
    const toolkit::Json& data() const { return m_data; }

    // The first item object of the key, or nothing.
    std::optional<toolkit::Json> getDataConfig(const std::string& key) const;
    // The setting: read leniently as a boolean, kept only when of the asked kind, or
    // unchanged without a kind. An item without "value" gives JSON null.
    std::optional<toolkit::Json> getValue(const std::string& key,
                                          std::optional<ValueType> type = std::nullopt) const;

private:
    toolkit::Json m_data = toolkit::Json::object();
};

}  // namespace pelk
