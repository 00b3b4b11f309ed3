#pragma once

#include <vector>

namespace vell {

// The player's scene stack; only the full-screen scene is ever pushed.
class PlayerUseSceneHandler {
public:
    static constexpr int kFullScreen = 1000;
    bool canUse() const { return !m_scenes.empty() && m_scenes.back() == kFullScreen; }
    void push() {
        if (!canUse()) m_scenes.push_back(kFullScreen);
    }
    void pop() {
        if (canUse()) m_scenes.pop_back();
    }
    const std::vector<int>& scenes() const { return m_scenes; }

private:
    std::vector<int> m_scenes;
};

}  // namespace vell
