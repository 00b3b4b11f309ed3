/*
 * Keeps a folder's videos as one list that grows at both ends. initEpisode clears the list and
 * fills it with the current file and the pages around it, loadMoreData extends one edge, and
 * findNextVideo calls it when the list runs out. These loads request their pages through fetch,
 * which takes its cursor from the list's edge, so the list must be up to date before the next
 * request. A generation number and a weak pointer, checked after each wait, decide whether a load
 * may still write to the list.
 */
#include "pelk_video_paly/biz/episode/biz_episode_service.h"

#include <algorithm>

#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {

std::vector<CloudEpisodeFileInfo> episodeEntries(const Json& list) {
    std::vector<CloudEpisodeFileInfo> out;
    // An item that is not an object still yields an entry, built from an empty object.
    for (const auto& item : Tools::parseList(list))
        out.push_back(CloudEpisodeFileInfo::fromJson(item.is_object() ? item : Json::object()));
    return out;
}

}  // namespace

toolkit::Task<BizEpisodeService::Page> BizEpisodeService::fetch(CloudFileSceneInfo scene, bool after) {
    std::string curFid = scene.fid;
    std::string curValue = scene.curValue;
    // The cursor is the list's own edge: with e3, e4, e5 held, a page after starts from e5 and a
    // page before from e3. The scene's file serves only while the list is empty. The name goes
    // along with the fid because the listing is sorted by name.
    if (!m_list.empty()) {
        const auto& anchor = after ? m_list.back() : m_list.front();
        curFid = anchor.fid;
        curValue = anchor.file_name;
    }
    std::vector<std::pair<std::string, std::string>> query;
    query.emplace_back("pdir_fid", scene.pdirFid);
    query.emplace_back("name_space", "0");
    query.emplace_back("cur_fid", curFid);
    query.emplace_back("_sort", "file_name:asc");
    query.emplace_back("_size", std::to_string(m_pageSize + 1));
    query.emplace_back("_fetch_total", "1");
    query.emplace_back("cur_value", curValue);
    query.emplace_back("cat", "video");
    query.emplace_back("direction", after ? "after" : "before");
    query.emplace_back("task_type", "5,6");
    query.emplace_back("entry_src", "1");
    const CloudResponse response = co_await sendGET("/1/clouddrive/file/current/list", std::move(query));
    Page page;
    // ok stays false here, which lets callers tell a failed request from a folder edge with no
    // more files.
    if (response.isFail()) co_return page;
    page.ok = true;
    page.cur = CloudEpisodeFileInfo::fromJson(ToolsExt::getJsonMap(response.data, "cur"));
    page.list = episodeEntries(ToolsExt::getList(response.data, "list"));
    // A page before the list comes nearest first.
    if (!after) std::reverse(page.list.begin(), page.list.end());
    co_return page;
}

toolkit::Task<void> BizEpisodeService::initEpisode(CloudFileSceneInfo scene) {
    // Whoever still waits on an earlier load goes on; that load writes nothing more.
    if (m_initDone) m_initDone->complete();
    auto done = std::make_shared<toolkit::Completer<void>>();
    m_initDone = done;
    m_scene = scene;
    m_list.clear();
    // Raised after the list is cleared and before the first wait, so loads already under way see a
    // different number and drop their answers.
    const std::uint64_t generation = ++m_generation;
    const std::weak_ptr<int> alive = m_alive;
    // The weak pointer is tested first, because m_generation may be read only while the service
    // exists.
    const auto current = [&] { return !alive.expired() && generation == m_generation; };
    const Page after = co_await fetch(scene, true);
    if (current() && after.ok) {
        // The current file goes in before the second fetch, which then takes it as the front of
        // the list and asks for what precedes it.
        if (after.cur) m_list.push_back(*after.cur);
        m_list.insert(m_list.end(), after.list.begin(), after.list.end());
        const Page before = co_await fetch(scene, false);
        if (current() && before.ok) addPage(before.list, false);
    }
    // Reached after failed and superseded loads too, so waiters are not left hanging. The local
    // pointer is used because m_initDone may belong to a newer start or be gone with the service.
    done->complete();
}

toolkit::Task<void> BizEpisodeService::loadMoreData(bool after) {
    const std::weak_ptr<int> alive = m_alive;
    if (auto done = initDone()) co_await std::move(*done);
    if (alive.expired() || !m_scene) co_return;
    // Taken after the wait for the first load, so the page is checked against the start that was
    // current when it was requested.
    const std::uint64_t generation = m_generation;
    const CloudFileSceneInfo scene = *m_scene;
    const Page page = co_await fetch(scene, after);
    // A page of a folder the list no longer shows is dropped.
    if (alive.expired() || generation != m_generation || !page.ok) co_return;
    addPage(page.list, after);
}

void BizEpisodeService::addPage(std::vector<CloudEpisodeFileInfo> page, bool after) {
    // Two loads of the same edge can bring the same page: a file is listed once.
    std::erase_if(page, [&](const CloudEpisodeFileInfo& entry) {
        return std::find(m_list.begin(), m_list.end(), entry) != m_list.end();
    });
    // A front page keeps its order because fetch has already reversed it: an answer of e2, e1
    // arrives here as e1, e2 and lands before e3.
    m_list.insert(after ? m_list.end() : m_list.begin(), page.begin(), page.end());
}

toolkit::Task<std::optional<CloudEpisodeFileInfo>> BizEpisodeService::findNextVideo(std::string fid) {
    // Gives the position after the file, or 0 when it is unknown. In a list of three the last file
    // gives 3, which equals the size and triggers a load.
    const auto indexOf = [&] {
        const auto it =
            std::find_if(m_list.begin(), m_list.end(), [&](const auto& e) { return e.fid == fid; });
        return it == m_list.end() ? std::size_t{0} : static_cast<std::size_t>(it - m_list.begin()) + 1;
    };
    if (indexOf() >= m_list.size()) co_await loadMoreData(true);
    // Searched again because the load may have added entries or the list may have been started
    // over meanwhile.
    const std::size_t next = indexOf();
    if (next >= m_list.size()) co_return std::nullopt;
    co_return std::optional<CloudEpisodeFileInfo>(m_list[next]);
}

std::optional<QCoro::Task<void>> BizEpisodeService::initDone() const {
    // Without a start there is nothing to wait for; loadMoreData then goes on and stops at its
    // check for a scene.
    if (!m_initDone) return std::nullopt;
    return m_initDone->future();
}

std::string BizEpisodeService::parentFolderId() const {
    return m_scene ? m_scene->pdirFid : std::string();
}

}  // namespace pelk
