#include "webview_qt/module/channel_scripts.h"

#include <QFile>

namespace webview_qt {
namespace {

constexpr const char* kEventName = "pelk-mac-webview-message";

}  // namespace

QString channelForwarderScript() {
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString source;
    if (library.open(QIODevice::ReadOnly)) source = QString::fromUtf8(library.readAll());
    // The transport object exists in this world only; the page's world never sees it.
    source += QStringLiteral(R"JS(
;(function () {
  if (window.top !== window) return;
  var queue = [];
  var target = null;
  document.addEventListener('%1', function (event) {
    var text = event.detail;
    if (typeof text !== 'string') return;
    if (target) target.postMessage(text); else queue.push(text);
  }, true);
  new QWebChannel(qt.webChannelTransport, function (channel) {
    target = channel.objects.macWebView;
    var pending = queue;
    queue = [];
    for (var i = 0; i < pending.length; ++i) target.postMessage(pending[i]);
  });
})();
)JS")
                  .arg(QLatin1String(kEventName));
    return source;
}

QString pageShimScript() {
    return QStringLiteral(R"JS(
;(function () {
  if (window.top !== window) return;
  var name = '%1';
  var shim = {
    postMessage: function (text) {
      document.dispatchEvent(new CustomEvent(name, { detail: String(text) }));
    }
  };
  Object.defineProperty(window, 'macWebView', { value: shim, writable: false, configurable: false });
})();
)JS")
        .arg(QLatin1String(kEventName));
}

}  // namespace webview_qt
