#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/apis/cloud_response.h"
#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"
#include "pelk_video_paly/biz/episode/cloud_file_scene_info.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"

namespace pelk {

// The playing video's folder as an episode list, in folder order, loaded page by page
// around the current file.
class BizEpisodeService {
public:
    explicit BizEpisodeService(int pageSize = 25) : m_pageSize(pageSize) {}

    // Starts the list over for the scene's folder: the page before the current file,
    // the file itself and the page after it. A newer start supersedes it: it then
    // writes nothing more.
    [[nodiscard]] toolkit::Task<void> initEpisode(CloudFileSceneInfo scene);
    // One more page after (true) or before (false) the list.
    [[nodiscard]] toolkit::Task<void> loadMoreData(bool after);
    // The entry after the file, loading one more page at the end when needed; an
    // unknown file yields the first entry.
    [[nodiscard]] toolkit::Task<std::optional<CloudEpisodeFileInfo>> findNextVideo(std::string fid);
    // Completes once the first load ends; none before any load.
    std::optional<QCoro::Task<void>> initDone() const;
    // Of the last scene; empty before any.
    std::string parentFolderId() const;

    const std::vector<CloudEpisodeFileInfo>& list() const { return m_list; }

private:
    struct Page {
        bool ok = false;
        std::optional<CloudEpisodeFileInfo> cur;
        std::vector<CloudEpisodeFileInfo> list;
    };
    [[nodiscard]] toolkit::Task<Page> fetch(CloudFileSceneInfo scene, bool after);
    // Adds the entries the list does not hold yet at its end or its front.
    void addPage(std::vector<CloudEpisodeFileInfo> page, bool after);

    int m_pageSize;
    std::vector<CloudEpisodeFileInfo> m_list;
    std::optional<CloudFileSceneInfo> m_scene;
    std::shared_ptr<toolkit::Completer<void>> m_initDone;
    // Moves on with every start: a start writes only while it holds the current one.
    std::uint64_t m_generation = 0;
    // Expires with the service, so that an answer arriving later touches nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace pelk
