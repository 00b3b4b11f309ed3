#pragma once

#include "webview_sarn/webview.h"
#include "webview_windows_ex/webview_controller.h"

namespace webview_windows_ex {

// The in-house engine's texture view, for a WebView2 view: the engine also needs the
// view's place in the window, sent before every size and again before each press.
class Webview : public webview_sarn::Webview {
    Q_OBJECT
public:
    explicit Webview(WebviewController* controller, QWidget* parent = nullptr);

protected:
    void sendSurface(QSizeF size, double devicePixelRatio) override;
    void beforePointerDown() override;

private:
    QPointer<WebviewController> m_webView2;
};

}  // namespace webview_windows_ex
