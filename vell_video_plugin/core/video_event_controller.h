#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "vell_video_plugin/core/event_data.h"

namespace vell {

using VideoEventObserver = std::function<void(const VideoStateEvent&)>;
// Names one registration, so that the same observer can be added twice and removed once.
using VideoObserverId = std::uint64_t;

// A player's observers, called in the order they were added.
class VideoEventController {
public:
    VideoObserverId add(VideoEventObserver observer) {
        const auto id = m_nextId++;
        m_observers.emplace_back(id, std::move(observer));
        return id;
    }
    void remove(VideoObserverId id) {
        for (auto it = m_observers.begin(); it != m_observers.end(); ++it)
            if (it->first == id) {
                m_observers.erase(it);
                return;
            }
    }
    // Observers added or removed while it runs count from the next event on.
    void notify(const VideoStateEvent& event) const {
        const auto snapshot = m_observers;
        for (const auto& [id, observer] : snapshot) observer(event);
    }
    std::size_t size() const { return m_observers.size(); }

private:
    VideoObserverId m_nextId = 1;
    std::vector<std::pair<VideoObserverId, VideoEventObserver>> m_observers;
};

}  // namespace vell
