#pragma once

#include <QColor>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/task.h"
#include "toolkit/channels/event_sink.h"
#include "toolkit/json/json.h"

namespace webview_sim {

// A Windows off-screen web engine plug-in (the in-house engine or WebView2; they
// share the channel contract): starts views on textures of the texture registry,
// records every call it receives, and sends the view events and engine calls a test
// asks for. Loading a page "renders" it as a small frame of one colour.
class WindowsEngineSim {
public:
    explicit WindowsEngineSim(std::string pluginChannel);
    ~WindowsEngineSim();
    WindowsEngineSim(const WindowsEngineSim&) = delete;
    WindowsEngineSim& operator=(const WindowsEngineSim&) = delete;

    struct Call {
        std::string channel;
        std::string method;
        toolkit::Json arguments;
        bool operator==(const Call&) const = default;
    };
    // Every call on the plug-in channel and the view channels, in arrival order.
    const std::vector<Call>& calls() const { return m_calls; }
    // The methods called on one view channel, in order.
    std::vector<std::string> viewMethods(std::int64_t textureId) const;
    std::vector<Call> callsOf(const std::string& method) const;
    void clearCalls() { m_calls.clear(); }

    // The next "initialize" answers this error instead of starting a view.
    void failNextInitialize(std::string code, std::string message);
    // What "getWebViewVersion" answers; none answers null.
    void setWebViewVersion(std::optional<std::string> version) { m_version = std::move(version); }

    // Sends a view event to the app; false when the app does not listen.
    bool sendEvent(std::int64_t textureId, const std::string& type, toolkit::Json value = nullptr);
    // Calls the app on a view channel, as the engine does to ask it something.
    [[nodiscard]] toolkit::Task<toolkit::Json> callApp(std::int64_t textureId, std::string method,
                                                       toolkit::Json arguments);

    std::string viewChannel(std::int64_t textureId) const;

    // The colour of the frame a view publishes when it loads this address.
    static QColor pageColor(const std::string& url);
    static constexpr int kFrameSize = 8;

private:
    [[nodiscard]] toolkit::Task<toolkit::Json> handlePluginCall(std::string method, toolkit::Json arguments);
    void startView(std::int64_t textureId);
    void disposeView(std::int64_t textureId);

    std::string m_pluginChannel;
    std::vector<std::int64_t> m_views;
    // Shared with the stream handlers: a cancel may arrive after the simulator is gone.
    std::shared_ptr<std::map<std::int64_t, toolkit::EventSink>> m_sinks =
        std::make_shared<std::map<std::int64_t, toolkit::EventSink>>();
    std::vector<Call> m_calls;
    std::optional<std::pair<std::string, std::string>> m_initializeError;
    std::optional<std::string> m_version;
};

}  // namespace webview_sim
