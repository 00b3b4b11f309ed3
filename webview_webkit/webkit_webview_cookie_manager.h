#pragma once

namespace webview_webkit {

// The note view asks for a cookie manager but never uses it: the page's cookies stay
// with the web view's own store, so this one holds nothing and tells the host nothing.
class WebKitWebViewCookieManager {};

}  // namespace webview_webkit
