#pragma once

#include <any>
#include <optional>
#include <string>

#include "toolkit/json/json.h"
#include "vell_video_plugin/core/event_data.h"

namespace pelk {

// The data of an engine event as the event bus carries it; none for an event without
// data or an argument of another kind.
std::optional<vell::EventData> engineEventData(const std::any& argument);

// The engine's value under `key`, null when absent or not a value of the engine's map.
const toolkit::Json& engineEventValue(const vell::EventData& data, const std::string& key);

}  // namespace pelk
