#pragma once

#include <memory>
#include <string>

#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/media_source.h"
#include "pelk_video_paly/store/effects/play_info.h"
#include "pelk_video_paly/store/effects/play_info_host.h"

namespace pelk {

// Loads what the engine needs for the host's media source (a cloud file, a local
// path or a guest's share preview) into the video slice and condenses it into a
// PlayInfo. The video manager sets the switch option's cancel flag when a newer load
// starts: from then on this load writes nothing more (store, observers, statistics,
// media source) and ends cancelled. The host outlives the load.
// Fails with "play info is invalid" for a source with neither a file id nor a path.
[[nodiscard]] toolkit::Task<PlayInfoResult> initializeVideoPlayInfo(
    PlayInfoHost& host, std::shared_ptr<VideoSwitchOption> option);

[[nodiscard]] toolkit::Task<void> initializeCloudPlayInfo(PlayInfoHost& host, std::string fid,
                                                          std::shared_ptr<VideoSwitchOption> option);
[[nodiscard]] toolkit::Task<void> initializeFileInfo(PlayInfoHost& host, std::string fid,
                                                     std::shared_ptr<VideoSwitchOption> option);
[[nodiscard]] toolkit::Task<void> initializeLocalPlayInfo(std::string path,
                                                          std::shared_ptr<VideoSwitchOption> option);
[[nodiscard]] toolkit::Task<void> initializeCloudPreviewPlayInfo(PlayInfoHost& host, MediaSource source,
                                                                 std::shared_ptr<VideoSwitchOption> option);

// The file's and its folder's information into the host and the video slice. A
// folder that cannot be read does not keep the file's own information back.
[[nodiscard]] toolkit::Task<void> fileInfo(PlayInfoHost& host, std::string fid,
                                           std::shared_ptr<VideoSwitchOption> option);
// True when play information was stored.
[[nodiscard]] toolkit::Task<bool> playInfo(PlayInfoHost& host, std::string fid,
                                           std::shared_ptr<VideoSwitchOption> option);
[[nodiscard]] toolkit::Task<bool> previewPlayInfo(MediaSource source,
                                                  std::shared_ptr<VideoSwitchOption> option);

// Resets the per-file feature states; for the file already in the slice only the
// subtitle state.
[[nodiscard]] toolkit::Task<void> resetVideoPlayerInfo(PlayInfoHost& host, std::string fid);

}  // namespace pelk
