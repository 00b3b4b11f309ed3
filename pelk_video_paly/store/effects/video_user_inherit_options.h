#pragma once

#include <optional>
#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// A remembered audio or subtitle track.
struct UserInheritTrackInfo {
    std::optional<std::string> title;
    std::optional<std::string> language;

    // Engines and subtitle lists name unknown tracks this way; carrying such a name
    // over to another video would pick an arbitrary track.
    bool isBadCase() const;
    // "[language:title]", an absent value written as null.
    std::string toString() const;

    // Throws toolkit::TypeError when "title" or "language" is neither a text nor null.
    static UserInheritTrackInfo fromJson(const toolkit::Json& json);
    toolkit::Json toJson() const;
    bool operator==(const UserInheritTrackInfo&) const = default;
};

// The choices remembered under one key (a series and tab, or a folder).
struct VideoUserInheritOptions {
    std::optional<std::string> resolution;
    std::optional<UserInheritTrackInfo> audioTrack;
    std::optional<UserInheritTrackInfo> subtitleTrack;

    std::string toString() const;

    // Throws toolkit::TypeError on a value of the wrong kind.
    static VideoUserInheritOptions fromJson(const toolkit::Json& json);
    toolkit::Json toJson() const;
    bool operator==(const VideoUserInheritOptions&) const = default;
};

// The text form of an optional track: its own form, or "null".
std::string trackText(const std::optional<UserInheritTrackInfo>& track);

}  // namespace pelk
