/*
 * Declares one entry of the audio play list and the playback position nested in it, as plain
 * values with JSON conversion. Most members are optional so that a value the service left out
 * stays distinct from zero, false or an empty text.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/model/extra.h"
#include "toolkit/json/json.h"

namespace pelk {

using toolkit::Json;

// The entry needs this block, but the time within it may be missing; test it before use.
struct LastPlayInfo {
    std::optional<std::int64_t> time;  // the position the service remembers

    static LastPlayInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const LastPlayInfo&) const = default;
};

// One entry of the audio play list.
struct AudioRequestDataList {
    std::optional<std::string> fid;
    std::optional<std::string> fileName;
    std::optional<std::string> pdirFid;
    std::optional<std::int64_t> category;
    std::optional<std::int64_t> fileType;
    std::optional<std::int64_t> size;  // bytes
    std::optional<std::string> formatType;
    std::optional<std::int64_t> status;
    std::optional<std::string> tags;
    std::optional<std::int64_t> lCreatedAt;
    std::optional<std::int64_t> lUpdatedAt;
    std::optional<std::int64_t> nameSpace;
    std::optional<std::int64_t> riskType;
    std::optional<std::int64_t> backupSign;
    std::optional<std::string> objCategory;
    std::optional<std::int64_t> duration;
    LastPlayInfo lastPlayInfo;  // required
    std::optional<std::string> fileSource;
    std::optional<bool> ban;
    std::optional<bool> backupSource;
    std::optional<bool> offlineSource;
    std::optional<std::int64_t> curVersionOrDefault;
    std::optional<std::int64_t> rawNameSpace;
    std::optional<bool> file;
    std::optional<std::int64_t> createdAt;
    std::optional<std::int64_t> updatedAt;
    // Held as plain values, so a block that was not sent cannot be told from an empty one
    // afterwards.
    Extra extra;
    Extra privateExtra;

    static AudioRequestDataList fromJson(const Json& json);
    Json toJson() const;
    // Compares all members, including both extra blocks; a size of 0 and no size are unequal.
    bool operator==(const AudioRequestDataList&) const = default;
};

}  // namespace pelk
