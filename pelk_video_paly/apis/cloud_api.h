#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pelk_video_paly/apis/cloud_response.h"
#include "pelk_video_paly/model/audio_data.h"
#include "pelk_video_paly/model/audio_list_data.h"
#include "pelk_video_paly/model/clarity_data.h"
#include "pelk_video_paly/model/clarity_preview_data.h"
#include "pelk_video_paly/model/file_info_result.h"
#include "toolkit/async/task.h"

namespace pelk {

struct MediaSource;

// The two flags of one play-information load. The loader keeps it and sets `cancel`
// when it gives the load up; the transcoding wait reads it after each pause.
struct VideoSwitchOption {
    bool polling = true;
    bool cancel = false;
};

// The longest the play request waits for transcoding, counted from its start.
inline constexpr std::int64_t kTranscodingWaitMs = 60000;

[[nodiscard]] toolkit::Task<CloudResponse> sendGET(
    std::string path, std::vector<std::pair<std::string, std::string>> query = {});
[[nodiscard]] toolkit::Task<CloudResponse> sendPOST(Json body);

// Play information; nothing when the transcoding wait was cancelled.
[[nodiscard]] toolkit::Task<std::optional<ClarityData>> requestVideoPlayInfo(
    std::string fid, std::optional<Json> body = std::nullopt,
    std::shared_ptr<VideoSwitchOption> switchOptions = nullptr);
[[nodiscard]] toolkit::Task<ClarityPreviewData> getPreviewPlayInfo(MediaSource source);
[[nodiscard]] toolkit::Task<FileInfoResult> getFileInfo(std::string fid);
[[nodiscard]] toolkit::Task<AudioData> getAudioPlayInfo(std::string fid);
[[nodiscard]] toolkit::Task<AudioListData> getAudioPlayList(std::string curValue, std::string direction,
                                                            std::string curFid, std::string pdirFid);
// Never fails: a progress report that does not arrive is only logged.
[[nodiscard]] toolkit::Task<void> reportUserAct(std::int64_t playProgress, std::string fid,
                                                std::string source);

// The Set-Cookie values of a reply joined with "; ", or empty.
std::string fetchSetCookiesFrom(const ReplyHeaderMap& headers);

// Where the play request hands the raw play data of a finished load (the video
// manager installs itself here).
void setRawVideoDataSink(std::function<void(const std::optional<V2PlayData>&)> sink);

}  // namespace pelk
