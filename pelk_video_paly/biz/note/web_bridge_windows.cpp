/*
 * Takes the JSON text a note page posts, checks and decodes it, runs the matching handler and
 * carries the answer back. A message enters at receive(), which drops it unless the address last
 * given to setPageUrl() is on the configured note origin. A REQUEST goes through handleRequest(),
 * which looks up notePageMethods(), awaits the handler and ends in send(); a BROADCAST runs its
 * handler detached. send() writes one text to whatever is attached, the channel, the script view
 * or both. setPageUrl() has to come before the first message, since an empty address matches no
 * origin.
 */
#include "pelk_video_paly/biz/note/web_bridge_windows.h"

#include <exception>

#include "pelk_video_paly/biz/note/note_page_methods.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/utils/log_category.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/async/task.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

int defaultPort(const QUrl& url) {
    // A port written in the address wins; without one, https counts as 443 and other schemes as
    // 80. So an https address with no port equals the same address with :443.
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// Scheme, host and port: a page elsewhere on the same host is another site.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    // The empty-host test keeps two addresses without a host, such as blank or local pages, from
    // matching each other.
    return a.isValid() && b.isValid() && !a.host().isEmpty() &&
           a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

// Rethrowing is the way to look inside an exception_ptr; `failure` must not be null, as rethrowing
// a null pointer is undefined.
std::string textOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// An answer that cannot be delivered is lost; the page's request simply stays open.
toolkit::Task<void> logFailure(toolkit::Task<void> delivery) {
    // The callers detach this task, so nobody awaits it and a std::exception from the delivery has
    // to end here.
    try {
        co_await std::move(delivery);
    } catch (const std::exception&) {
        qCWarning(lcBridge) << "a note page answer could not be delivered";
    }
}

}  // namespace

void WebBridgeWindows::attach(std::shared_ptr<NoteWebMessageChannel> channel, Callback renderStart,
                              Callback renderFinish) {
    // Cancelled before the channel is swapped, so the old channel's messages stop reaching
    // receive(). A null channel leaves the bridge detached from it, though both callbacks are
    // still replaced.
    m_channelSubscription.cancel();
    m_channel = std::move(channel);
    m_renderStart = std::move(renderStart);
    m_renderFinish = std::move(renderFinish);
    if (!m_channel) return;
    m_channelSubscription =
        m_channel->onWebMessage([this](const toolkit::Json& message) { receive(message); },
                                [](std::exception_ptr failure) {
                                    qCWarning(lcBridge).noquote() << "note page channel failed:"
                                                                  << QString::fromStdString(textOf(failure));
                                });
}

void WebBridgeWindows::attachScriptView(std::shared_ptr<NoteScriptView> view, Callback renderFinish) {
    m_scriptView = view;
    m_renderFinish = std::move(renderFinish);
}

void WebBridgeWindows::detachScriptView(const NoteScriptView* view) {
    // The comparison matters when a new view attaches before the old one is torn down: the old
    // view's late detach must not drop its successor.
    if (m_scriptView.lock().get() == view) m_scriptView.reset();
}

void WebBridgeWindows::setPageUrl(const QUrl& url) {
    m_pageUrl = url;
}

void WebBridgeWindows::renderStarted() const {
    if (m_renderStart) m_renderStart();
}

void WebBridgeWindows::renderFinished() const {
    if (m_renderFinish) m_renderFinish();
}

bool WebBridgeWindows::fromNotePage() const {
    return isNotePageOrigin(m_pageUrl);
}

bool isNotePageOrigin(const QUrl& url) {
    return sameOrigin(url, QUrl(QString::fromStdString(Config::noteWebUrl())));
}

void WebBridgeWindows::receive(const toolkit::Json& message) {
    // The engine is expected to hand over a JSON string that itself holds JSON text; a ready-made
    // object is dropped without a log line.
    if (!message.is_string() || message.get_ref<const std::string&>().empty()) return;
    if (!fromNotePage()) return;
    // With exceptions switched off, malformed text yields a discarded value, which the next test
    // catches.
    toolkit::Json decoded = toolkit::Json::parse(message.get_ref<const std::string&>(), nullptr, false);
    if (decoded.is_discarded() || !decoded.is_object()) {
        qCWarning(lcBridge) << "note page sent a message that is not a JSON object";
        return;
    }
    // A missing or non-string type becomes an empty string and ends in the unknown-type warning,
    // while a RESPONSE is ignored silently.
    const auto type = decoded.value("type", toolkit::Json()).is_string() ? decoded["type"].get<std::string>()
                                                                         : std::string();
    if (type == "REQUEST") {
        toolkit::detach(handleRequest(std::move(decoded)));
    } else if (type == "BROADCAST") {
        const auto& methods = notePageMethods();
        const auto found = methods.find(Tools::parseString(ToolsExt::at(decoded, "method")));
        // Nobody waits for a broadcast, so an unknown method is dropped here, where a request
        // would be answered with "invalid_method".
        if (found == methods.end()) return;
        toolkit::detach(found->second(Tools::parseJsonMap(ToolsExt::at(decoded, "data")), *this));
    } else if (type != "RESPONSE") {
        qCWarning(lcBridge) << "note page sent a message of an unknown type";
    }
}

toolkit::Task<void> WebBridgeWindows::handleRequest(toolkit::Json message) {
    const std::string id = Tools::parseString(ToolsExt::at(message, "id"));
    const std::string method = Tools::parseString(ToolsExt::at(message, "method"));
    toolkit::Json response = toolkit::Json::object();
    // The id and method are echoed so that the page can match the answer to its request.
    response["id"] = id;
    response["method"] = method;
    const auto& methods = notePageMethods();
    const auto found = methods.find(method);
    if (found == methods.end()) {
        response["error"] = "invalid_method";
        send(std::move(response));
        co_return;
    }
    toolkit::Json data = Tools::parseJsonMap(ToolsExt::at(message, "data"));
    // A handler may wait (a frame capture, an open preview) while the window goes.
    const std::weak_ptr<int> alive = m_alive;
    std::exception_ptr failure;
    try {
        toolkit::Json result = co_await found->second(std::move(data), *this);
        response["data"] = std::move(result);
    } catch (...) {
        failure = std::current_exception();
    }
    // After the await the bridge may be destroyed. Its m_alive is the one strong owner, so the
    // weak copy in this coroutine's frame tells whether members may still be touched.
    if (alive.expired()) co_return;
    if (failure) response["error"] = textOf(failure);
    send(std::move(response));
}

void WebBridgeWindows::send(toolkit::Json response) {
    response["type"] = "RESPONSE";
    std::string text;
    try {
        // Strict mode throws on text that is not valid UTF-8; such an answer is logged and not
        // sent.
        text = response.dump(-1, ' ', false, toolkit::Json::error_handler_t::strict);
    } catch (const std::exception&) {
        qCWarning(lcBridge) << "a note page answer could not be encoded";
        return;
    }
    if (m_channel) toolkit::detach(logFailure(m_channel->postWebMessage(text)));
    if (const auto view = m_scriptView.lock())
        toolkit::detach(logFailure(view->runJavaScript(noteDeliveryScript(text))));
}

// Encodes the text a second time: {"a":1} becomes "{\"a\":1}", so the page's function receives a
// string to parse and not an object.
std::string noteDeliveryScript(const std::string& json) {
    // ASCII-only escaping also covers U+2028 and U+2029, which end a line inside a
    // JavaScript string literal.
    const std::string literal =
        toolkit::Json(json).dump(-1, ' ', true, toolkit::Json::error_handler_t::replace);
    return "(function(){var f=window.onReceiveMacWebViewMessage;"
           "if(typeof f==='function'){f(" +
           literal + ");}else{console.error('window.onReceiveMacWebViewMessage IS NOT EXIST');}})();";
}

WebBridgeWindows& webBridgeWin() {
    return toolkit::Singleton<WebBridgeWindows>::instance();
}

}  // namespace pelk
