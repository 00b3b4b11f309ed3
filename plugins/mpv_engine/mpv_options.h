#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "toolkit/json/json.h"

namespace plugins::mpv {

// A value written to an mpv property: only numbers, switches and our own fixed words
// ever reach mpv from here; text from outside is parsed into one of them first.
using PropertyValue = std::variant<bool, std::int64_t, double, std::string>;

struct PropertyWrite {
    std::string name;
    PropertyValue value;
};

// The allow-list: the mpv property an engine option changes, with its value checked.
// Nothing for keys outside the list and for values that do not parse; the engine
// keeps those options and reports them back without applying them.
std::optional<PropertyWrite> propertyForOption(const std::string& key, const std::string& value);

// The read-only keys the app asks for, answered from the player's state.
inline constexpr const char* kCurrentAudioKey = "ro.instance.current_audio";
inline constexpr const char* kIsHdrKey = "ro.metadata.is_hdr";
inline constexpr const char* kAddSubtitleKey = "rw.instance.add_subtitle";
inline constexpr const char* kCacheDirKey = "rw.global.cache_dir";

// "Name: value" lines for mpv's HTTP header list from the create call's header map.
// Entries that could split a line or smuggle a second header are dropped.
std::vector<std::string> headerFields(const toolkit::Json& headers);

}  // namespace plugins::mpv
