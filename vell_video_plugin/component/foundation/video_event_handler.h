#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vell {

// Keys the kit controls post on a player's event manager.
enum class VELLPlayerEvent { hidePanel = 0, showPanel = 1, showLock = 2 };

// A key of a view's event bus: a text or a player event.
using VideoEventKey = std::variant<std::string, VELLPlayerEvent>;

// A registered callback; two are equal when they are the same registration object.
using VideoEventCallback = std::shared_ptr<const std::function<void(const std::any&)>>;

inline VideoEventCallback makeVideoEventCallback(std::function<void(const std::any&)> fn) {
    return std::make_shared<const std::function<void(const std::any&)>>(std::move(fn));
}

// A small bus: each key holds an ordered list of callbacks; a post calls the newest first.
class VideoEventHandler {
public:
    bool registerEvent(const VideoEventKey& key, VideoEventCallback callback);
    // Without a callback, the key's whole list goes.
    bool unregisterEvent(const VideoEventKey& key, const VideoEventCallback& callback = nullptr);
    void postEvent(const VideoEventKey& key, const std::any& value = {});
    void dispose() { m_entries.clear(); }
    std::size_t callbackCount(const VideoEventKey& key) const;

private:
    std::vector<std::pair<VideoEventKey, std::vector<VideoEventCallback>>>::iterator find(
        const VideoEventKey& key);
    std::vector<std::pair<VideoEventKey, std::vector<VideoEventCallback>>> m_entries;
};

// One per engine player: the bus the kit controls share.
class VELLPlayerEventManger {
public:
    bool registerEvent(const VideoEventKey& key, VideoEventCallback callback) {
        return m_handler.registerEvent(key, std::move(callback));
    }
    bool removeEvent(const VideoEventKey& key, const VideoEventCallback& callback) {
        return m_handler.unregisterEvent(key, callback);
    }
    void postEvent(const VideoEventKey& key) { m_handler.postEvent(key); }
    void dispose() { m_handler.dispose(); }
    std::size_t callbackCount(const VideoEventKey& key) const { return m_handler.callbackCount(key); }

private:
    VideoEventHandler m_handler;
};

}  // namespace vell
