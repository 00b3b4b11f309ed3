/*
 * Holds the process's one web-view platform in a singleton slot that owns it.
 */
#include "webview_platform/webview_platform.h"

#include "toolkit/core/singletons.h"

namespace webview_platform {
namespace {

struct RegisteredWebViewPlatform {
    std::unique_ptr<WebViewPlatform> platform;
};

}  // namespace

WebViewPlatform* WebViewPlatform::instance() {
    // Null until setInstance has run.
    if (!toolkit::Singleton<RegisteredWebViewPlatform>::exists()) return nullptr;
    return toolkit::Singleton<RegisteredWebViewPlatform>::instance().platform.get();
}

void WebViewPlatform::setInstance(std::unique_ptr<WebViewPlatform> platform) {
    // Destroys the platform registered before, so pointers taken from instance() earlier must not
    // be kept.
    toolkit::Singleton<RegisteredWebViewPlatform>::instance().platform = std::move(platform);
}

}  // namespace webview_platform
