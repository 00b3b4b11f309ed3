#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace webview_platform {

// A page's request for the camera or microphone ("camera", "microphone"), with the
// origin of the frame that asks ("https://host:port"). Answered once, by grant or
// deny; copies share the answer. Left unanswered, the client decides (WebKit shows
// the system's prompt, the Qt client denies).
class PlatformWebViewPermissionRequest {
public:
    // `answer` receives true for a grant, at most once.
    PlatformWebViewPermissionRequest(std::set<std::string> types, std::string origin,
                                     std::function<void(bool granted)> answer);

    const std::set<std::string>& types() const { return m_types; }
    const std::string& origin() const { return m_origin; }
    void grant() const { answer(true); }
    void deny() const { answer(false); }

private:
    void answer(bool granted) const;

    std::set<std::string> m_types;
    std::string m_origin;
    std::shared_ptr<std::function<void(bool)>> m_answer;
};

}  // namespace webview_platform
