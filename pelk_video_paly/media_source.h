#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/store/effects/video_from_type.h"
#include "toolkit/json/json_fwd.h"

namespace pelk {

// What one window plays: which file, how the shell classified the opening, where to
// start and which optional features come with it.
struct MediaSource {
    std::string playerId;
    bool isAudio = false;
    std::string type;
    std::string subType;
    std::string from;
    bool playAuto = true;
    std::optional<std::string> fid;
    std::optional<std::string> filePath;
    std::string fileName;
    std::string source;
    bool cloudPos = false;
    std::string position = "0";
    std::optional<std::string> sourceLang;
    std::optional<std::string> translateLang;
    std::string audioMode = "normal";
    bool isSharePreview = false;
    std::string fidToken;
    std::string stoken;
    std::string pwdId;
    std::string seriesId;
    std::string courseId;
    std::string noteId;
    VideoFromType fromType = VideoFromType::main;

    // Builds a record from the launch arguments or a shell request. Throws
    // toolkit::TypeError when a required key is missing or a text key holds another kind.
    static MediaSource fromMap(const toolkit::Json& map, std::optional<bool> isAudio = std::nullopt);

    bool isLocalVideo() const { return filePath.has_value() && !filePath->empty(); }

    // For log lines only.
    std::string toString() const;

    bool operator==(const MediaSource&) const = default;
};

// Whether two records denote the same media: a request that only moves the start
// position, the auto-play flag, the share tokens or the feature ids is no change.
bool sameMediaSource(const MediaSource& a, const MediaSource& b);

}  // namespace pelk
