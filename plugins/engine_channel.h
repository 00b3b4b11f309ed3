#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "toolkit/core/errors.h"
#include "toolkit/json/json.h"

// What every playback engine of ours shares with the player kit: the channel names and
// how a call's arguments are read.
namespace plugins::engine_channel {

inline constexpr const char* kMethodChannel = "flutter.io/vellVideoPlayer";
inline constexpr const char* kVideoEvents = "flutter.io/videoPlayer/videoEvents";
inline constexpr const char* kExtendEvents = "flutter.io/videoPlayer/extendEvents";

inline std::string videoEventsOf(std::int64_t textureId) {
    return kVideoEvents + std::to_string(textureId);
}

inline std::string extendEventsOf(std::int64_t textureId) {
    return kExtendEvents + std::to_string(textureId);
}

// One typed argument of a call; a missing or mistyped one fails the call.
template <class T>
T argument(const toolkit::Json& args, const char* key) {
    const auto it = args.is_object() ? args.find(key) : args.end();
    const bool fits = it != args.end() && [&] {
        if constexpr (std::is_same_v<T, std::string>) return it->is_string();
        if constexpr (std::is_same_v<T, bool>) return it->is_boolean();
        if constexpr (std::is_same_v<T, std::int64_t>) return it->is_number_integer();
        if constexpr (std::is_same_v<T, double>) return it->is_number();
    }();
    if (!fits) throw toolkit::PlatformException("badArgs", std::string("missing or mistyped ") + key);
    return it->get<T>();
}

}  // namespace plugins::engine_channel
