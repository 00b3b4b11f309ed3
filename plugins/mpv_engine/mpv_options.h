#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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

// "Name: value" lines for mpv's HTTP header list from the create call's header map.
// Entries that could split a line or smuggle a second header are dropped, and so is
// the cookie: mpv would send a header to every host a redirect names.
std::vector<std::string> headerFields(const toolkit::Json& headers);

// FFmpeg's options for the stream of `target` (mpv's stream-lavf-o), for an http(s)
// address only: its protocols limited to the web's (a playlist cannot reach files,
// devices or generated sources), and the header map's cookie pairs as Set-Cookie lines
// for the target's own host (with its port when the address names one, as FFmpeg
// matches them), so that a redirect to another host does not carry them.
std::vector<std::pair<std::string, std::string>> networkStreamOptions(const std::string& target,
                                                                      const toolkit::Json& headers);

}  // namespace plugins::mpv
