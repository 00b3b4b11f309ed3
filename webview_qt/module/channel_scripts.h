#pragma once

#include <QString>

namespace webview_qt {

// The page-side scripts of the "macWebView" channel, injected into the main frame
// only, before the page's own scripts run.

// In an isolated world: connects to the player over QWebChannel and forwards what the
// page posts, queueing it until the channel is up.
QString channelForwarderScript();
// In the page's world: `window.macWebView.postMessage(text)`, which hands the text to
// the forwarder through a DOM event (the only way across worlds).
QString pageShimScript();

}  // namespace webview_qt
