/*
 * Holds the configuration as one JSON value and looks settings up in it on each call. getValue
 * builds on getDataConfig, which checks every level before stepping into it, so an unexpected
 * shape gives nothing instead of an exception. Results are copies and outlive a later setData.
 */
#include "pelk_video_paly/config/cms_service.h"

#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

// The number kinds exclude each other: 3 is an integer but not a real, and 3.0 the reverse.
bool hasKind(const Json& value, CMSService::ValueType type) {
    switch (type) {
        case CMSService::ValueType::boolean:
            return value.is_boolean();
        case CMSService::ValueType::integer:
            return value.is_number_integer();
        case CMSService::ValueType::real:
            return value.is_number_float();
        case CMSService::ValueType::text:
            return value.is_string();
        case CMSService::ValueType::list:
            return value.is_array();
        case CMSService::ValueType::map:
            return value.is_object();
    }
    return false;
}

}  // namespace

CMSService& CMSService::shared() {
    return toolkit::Singleton<CMSService>::instance();
}

void CMSService::setData(Json data) {
    m_data = std::move(data);
}

std::optional<Json> CMSService::getDataConfig(const std::string& key) const {
    const auto entry = m_data.find(key);
    if (entry == m_data.end() || entry->is_null()) return std::nullopt;
    if (!entry->is_array() || entry->empty()) return std::nullopt;
    const Json& first = entry->front();
    if (!first.is_object()) return std::nullopt;
    const auto items = first.find("items");
    if (items == first.end() || !items->is_array() || items->empty()) return std::nullopt;
    if (!items->front().is_object()) return std::nullopt;
    // For example, a key holding [{"items": [{"value": 3}]}] gives {"value": 3}.
    return items->front();
}

std::optional<Json> CMSService::getValue(const std::string& key, std::optional<ValueType> type) const {
    const auto item = getDataConfig(key);
    if (!item || item->empty()) return std::nullopt;
    const auto found = item->find("value");
    const Json value = found == item->end() ? Json() : *found;
    // Booleans skip the kind check: parseBool gets the raw value, even null, with false as the
    // fallback.
    if (type == ValueType::boolean) return Json(Tools::parseBool(value, false));
    if (type && !hasKind(value, *type)) return std::nullopt;
    return value;
}

}  // namespace pelk
