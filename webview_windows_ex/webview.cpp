/*
 * Sends the view's position in its window ahead of each size the base class sends, and reports the
 * surface again before a press.
 */
#include "webview_windows_ex/webview.h"

namespace webview_windows_ex {

Webview::Webview(WebviewController* controller, QWidget* parent)
    : webview_sarn::Webview(controller, parent), m_webView2(controller) {}

void Webview::sendSurface(QSizeF size, double devicePixelRatio) {
    // The pointer turns null once the controller is destroyed.
    if (!m_webView2) return;
    m_webView2->setOffset(QPointF(mapTo(window(), QPoint(0, 0))), devicePixelRatio);
    webview_sarn::Webview::sendSurface(size, devicePixelRatio);
}

void Webview::beforePointerDown() {
    reportSurface();
}

}  // namespace webview_windows_ex
