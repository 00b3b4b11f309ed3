#pragma once

#include <QString>

namespace webview_qt {

// The page-side scripts of the view's script channels, injected into the main frame
// only, before the page's own scripts run.

// In an isolated world: connects to the player over QWebChannel and forwards what the
// page posts on any channel, queueing it until the connection is up.
QString channelForwarderScript();
// In the page's world: `window.<name>.postMessage(text)`, which hands the channel's
// name and the text to the forwarder through a DOM event (the only way across worlds).
QString pageShimScript(const QString& name);

}  // namespace webview_qt
