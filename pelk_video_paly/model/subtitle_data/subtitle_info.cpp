/*
 * Creates subtitle tracks from cloud or engine JSON and derives their id, display name, format and
 * cache path from whichever fields are set. Those fields may be filled in later, so most results
 * depend on when a method is called; the id alone is stored after its first use.
 */
#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"

#include "pelk_video_paly/model/json_field.h"
#include "pelk_video_paly/model/subtitle_data/subtitle_cache.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/file_name.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

namespace {

// Engines label untitled tracks with these placeholders; the language says more.
bool isPlaceholderTitle(const std::optional<std::string>& title) {
    return !title || title->empty() || StringUtils::equalsIgnoreCase("unknown", title) ||
           StringUtils::equalsIgnoreCase("und", title);
}

}  // namespace

SubtitleInfoPtr SubtitleInfo::fromServerJson(const toolkit::Json& json) {
    json_field::requireObject(json, "list[]");
    auto subtitle = std::make_shared<SubtitleInfo>(SubtitleType::extenal);
    subtitle->fid = json_field::text(json, "fid");
    subtitle->fileName = json_field::text(json, "file_name");
    subtitle->size = json_field::integer(json, "size").value_or(-1);
    // The folder is the one asked for; the key is only checked.
    (void)json_field::text(json, "pdir_fid");
    return subtitle;
}

SubtitleInfoPtr SubtitleInfo::fromMetaJson(const toolkit::Json& json) {
    json_field::requireObject(json, "tracks[]");
    const bool plugin = json_field::boolean(json, "track_is_plugin").value_or(false);
    // A track without the plug-in flag counts as built into the video.
    auto subtitle = std::make_shared<SubtitleInfo>(plugin ? SubtitleType::extenal : SubtitleType::inline_);
    subtitle->index = json_field::integer(json, "track_index").value_or(-1);
    subtitle->title = json_field::text(json, "track_title");
    subtitle->language = json_field::text(json, "track_language");
    // The language may be unset as well: a title of "und" with no language leaves no title, and
    // displayName() then gives "unknown".
    if (isPlaceholderTitle(subtitle->title)) subtitle->title = subtitle->language;
    return subtitle;
}

// An id set through presetUniqueId() wins, then the fid, then a hash of the path, or of the
// display name when there is no path. For a track without a fid, the first call therefore settles
// which of the two is hashed.
std::string SubtitleInfo::uniqueId() {
    if (!m_uniqueId) m_uniqueId = fid ? *fid : CommonUtil::generateMd5(filePath ? *filePath : displayName());
    return *m_uniqueId;
}

std::string SubtitleInfo::displayName() const {
    // A title that is set but empty does not fall back to the file name; it ends as "unknown".
    const std::string name = title ? *title : fileName.value_or("");
    return name.empty() ? "unknown" : name;
}

std::string SubtitleInfo::formart() const {
    if (type == SubtitleType::inline_) return "inline";
    if (type == SubtitleType::ai) return "ai";
    const std::string suffix = getFileSuffix(fileName ? *fileName : filePath.value_or(""));
    return suffix.empty() ? "unknown" : suffix;
}

bool SubtitleInfo::isSupFormart() const {
    return StringUtils::equalsIgnoreCase("sup", formart());
}

// The cache folder is looked up again on each call, even when the path is already set and stays as
// it is.
void SubtitleInfo::checkFilePath() {
    cacheDir = subtitleCacheDir();
    if (filePath || !cacheDir) return;
    // The fid in front keeps files of the same name apart: fid "a1" with "x/y.srt" gives
    // "a1_x_y.srt". With the default limit of 100 bytes a part, the name stays within 201 bytes.
    const std::string path = *cacheDir + "/" + safeCacheFileComponent(fid.value_or("")) + "_" +
                             safeCacheFileComponent(fileName.value_or(""));
    if (isDirectlyInFolder(*cacheDir, path)) filePath = path;
}

}  // namespace pelk
