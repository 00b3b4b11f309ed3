/*
 * Unpacks event data without throwing: the pointer form of any_cast gives null on a type mismatch,
 * so both stored forms can be tried in turn.
 */
#include "pelk_video_paly/store/effects/engine_event_data.h"

namespace pelk {

std::optional<vell::EventData> engineEventData(const std::any& argument) {
    if (const auto* data = std::any_cast<std::optional<vell::EventData>>(&argument)) return *data;
    if (const auto* data = std::any_cast<vell::EventData>(&argument)) return *data;
    return std::nullopt;
}

const toolkit::Json& engineEventValue(const vell::EventData& data, const std::string& key) {
    // Static, so the returned reference outlives the call.
    static const toolkit::Json kNull;
    const toolkit::Json* value = data.json(key);
    return value ? *value : kNull;
}

}  // namespace pelk
