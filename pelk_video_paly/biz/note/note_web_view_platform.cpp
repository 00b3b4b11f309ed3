/*
 * Picks the web-view client by the platform found at run time.
 */
#include "pelk_video_paly/biz/note/note_web_view_platform.h"

#include "toolkit/core/platform.h"
#include "webview_qt/qt_web_view_platform.h"
#include "webview_webkit/webkit_webview_platform.h"

namespace pelk {

void registerNoteWebViewPlatform() {
    if (toolkit::isMacOS()) {
        webview_webkit::WebKitWebViewPlatform::registerWith();
    } else if (toolkit::isLinux()) {
        webview_qt::QtWebViewPlatform::registerWith();
    } else {
        // Reached on whatever is neither macOS nor Linux; null leaves no platform instance set.
        webview_platform::WebViewPlatform::setInstance(nullptr);
    }
}

}  // namespace pelk
