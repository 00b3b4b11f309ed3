#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/model/subtitle_data/subtitle_type.h"
#include "toolkit/json/json.h"

namespace pelk {

// One subtitle track, whatever its source. The same object is shared by the subtitle
// slice, the playback controller's pending selection and the AI items, and the engine
// index, address, path and text are filled in place once known; hence it is held
// through SubtitleInfoPtr and not copied.
class SubtitleInfo {
public:
    explicit SubtitleInfo(SubtitleType trackType) : type(trackType) {}

    // One entry of a folder listing: a subtitle file the engine does not know yet.
    // Throws toolkit::TypeError on a value of the wrong kind.
    static std::shared_ptr<SubtitleInfo> fromServerJson(const toolkit::Json& json);
    // One track of the engine metadata. A file added to the engine earlier comes back
    // as a plug-in track and stays a file. Throws toolkit::TypeError on a value of the
    // wrong kind.
    static std::shared_ptr<SubtitleInfo> fromMetaJson(const toolkit::Json& json);

    SubtitleType type;
    std::optional<std::string> fid;
    std::optional<std::string> fileName;
    std::int64_t size = -1;  // -1: the listing did not say
    std::optional<std::string> content;
    std::optional<std::string> title;
    std::optional<std::string> language;
    std::optional<std::string> downloadUrl;
    std::optional<std::string> cacheDir;
    std::optional<std::string> filePath;
    std::int64_t index = -1;  // -1 until the engine knows the track

    // How the engine tells this track from others. Computed once and then kept, so a
    // path filled in later does not make the engine see a different track.
    std::string uniqueId();
    // AI tracks name themselves by their language pair instead.
    void presetUniqueId(std::string id) { m_uniqueId = std::move(id); }

    std::string displayName() const;
    // "inline", "ai", or the file's suffix; "unknown" when a file has none.
    std::string formart() const;
    bool isSupFormart() const;
    // Points a cloud file at its place in the subtitle cache folder, unless it already
    // has a path. Both names from the cloud become single safe path components, so the
    // file never lands outside the folder; without a cache folder no path is set.
    void checkFilePath();

private:
    std::optional<std::string> m_uniqueId;
};

using SubtitleInfoPtr = std::shared_ptr<SubtitleInfo>;
using SubtitleList = std::vector<SubtitleInfoPtr>;

}  // namespace pelk
