/*
 * Keeps callbacks in a vector of key and list pairs, searched from the front by key equality.
 * Registering creates a key's entry on demand, posting runs its callbacks synchronously on the
 * caller's stack, and removal compares shared pointers, so a caller must keep the pointer it
 * registered.
 */
#include "vell_video_plugin/component/foundation/video_event_handler.h"

#include <QDebug>
#include <algorithm>

#include "vell_video_plugin/core/kit_log.h"

namespace vell {

namespace {

std::string keyText(const VideoEventKey& key) {
    if (const auto* text = std::get_if<std::string>(&key)) return *text;
    return "VELLPlayerEvent." + std::to_string(static_cast<int>(std::get<VELLPlayerEvent>(key)));
}

}  // namespace

std::vector<std::pair<VideoEventKey, std::vector<VideoEventCallback>>>::iterator VideoEventHandler::find(
    const VideoEventKey& key) {
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == key; });
}

bool VideoEventHandler::registerEvent(const VideoEventKey& key, VideoEventCallback callback) {
    if (!callback) return false;
    auto it = find(key);
    if (it == m_entries.end()) it = m_entries.insert(m_entries.end(), {key, {}});
    auto& list = it->second;
    // A repeated registration is logged and dropped but still returns true, so one removal is
    // enough to undo it.
    if (std::find(list.begin(), list.end(), callback) != list.end())
        qCDebug(lcKitView) << keyText(key).c_str() << "重复注册";
    else
        list.push_back(std::move(callback));
    return true;
}

bool VideoEventHandler::unregisterEvent(const VideoEventKey& key, const VideoEventCallback& callback) {
    auto it = find(key);
    if (it == m_entries.end() || it->second.empty()) return false;
    // A null callback erases the key's entry with all its callbacks, so an owner removing just its
    // own must pass a non-null pointer.
    if (!callback) {
        m_entries.erase(it);
        return true;
    }
    auto& list = it->second;
    if (auto found = std::find(list.begin(), list.end(), callback); found != list.end()) list.erase(found);
    return true;
}

void VideoEventHandler::postEvent(const VideoEventKey& key, const std::any& value) {
    auto it = find(key);
    if (it == m_entries.end()) return;
    // A callback may change the list: later posts see that, this one walks a copy.
    const auto list = it->second;
    // With A, B and C registered in that order, the calls run C, B, A. The copied shared pointers
    // keep a callback alive even if it unregisters itself while running.
    for (auto cb = list.rbegin(); cb != list.rend(); ++cb) (**cb)(value);
}

std::size_t VideoEventHandler::callbackCount(const VideoEventKey& key) const {
    for (const auto& e : m_entries)
        if (e.first == key) return e.second.size();
    return 0;
}

}  // namespace vell
