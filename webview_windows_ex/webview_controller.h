#pragma once

#include <optional>
#include <string>

#include "webview_sarn/webview_controller.h"

namespace webview_windows_ex {

enum class WebviewPopupWindowPolicy { allow, deny, sameWindow };

// Client of one WebView2 view: the in-house engine client's commands, events and
// life cycle on this plug-in's channels, plus its own settings. The engine's
// first-paint event is not used.
class WebviewController : public webview_sarn::WebviewController {
    Q_OBJECT
public:
    static constexpr const char* kPluginChannel = "io.kvr.webview.ex.win";

    explicit WebviewController(QObject* parent = nullptr);
    ~WebviewController() override;

    // The installed runtime's version, or none without a runtime. Fails with the
    // plug-in's error, or when the plug-in is missing.
    [[nodiscard]] static toolkit::Task<std::optional<std::string>> getWebViewVersion();

    void setIsZoomControlEnabled(bool isEnabled);
    void setPopupWindowPolicy(WebviewPopupWindowPolicy policy);
    void setBackgroundColor(std::int64_t color);
    void manuallySetFocus();
    void setOffset(QPointF topLeftInWindow, double devicePixelRatio);

protected:
    void onViewChannelCreated(const toolkit::MethodChannel& viewChannel) override;

private:
    std::optional<toolkit::MethodChannel> m_answeringChannel;
};

}  // namespace webview_windows_ex
