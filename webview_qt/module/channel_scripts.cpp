#include "webview_qt/module/channel_scripts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace webview_qt {
namespace {

constexpr const char* kEventName = "pelk-script-channel-message";

}  // namespace

QString channelForwarderScript() {
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString source;
    if (library.open(QIODevice::ReadOnly)) source = QString::fromUtf8(library.readAll());
    // The transport object exists in this world only; the page's world never sees it.
    // The event's detail is a text: objects do not cross between worlds.
    source += QStringLiteral(R"JS(
;(function () {
  if (window.top !== window) return;
  var queue = [];
  var target = null;
  document.addEventListener('%1', function (event) {
    var posted;
    try { posted = JSON.parse(event.detail); } catch (e) { return; }
    if (!Array.isArray(posted) || posted.length !== 2 ||
        typeof posted[0] !== 'string' || typeof posted[1] !== 'string') return;
    if (target) target.postMessage(posted[0], posted[1]); else queue.push(posted);
  }, true);
  new QWebChannel(qt.webChannelTransport, function (channel) {
    target = channel.objects.channels;
    var pending = queue;
    queue = [];
    for (var i = 0; i < pending.length; ++i) target.postMessage(pending[i][0], pending[i][1]);
  });
})();
)JS")
                  .arg(QLatin1String(kEventName));
    return source;
}

QString pageShimScript(const QString& name) {
    const QString quotedName =
        QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact));
    // The page's own JSON and CustomEvent are taken before its scripts can replace them.
    return QStringLiteral(R"JS(
;(function () {
  if (window.top !== window) return;
  var name = %2[0];
  var stringify = JSON.stringify;
  var PageEvent = CustomEvent;
  var shim = {
    postMessage: function (text) {
      document.dispatchEvent(new PageEvent('%1', { detail: stringify([name, String(text)]) }));
    }
  };
  Object.defineProperty(window, name, { value: shim, writable: false, configurable: false });
})();
)JS")
        .arg(QLatin1String(kEventName), quotedName);
}

}  // namespace webview_qt
