/*
 * Runs the life of one engine view over message channels. initialize asks the plug-in channel for
 * a view, and the texture id in the reply names the view's own method and event channels. Commands
 * then go out through invokeViewMethod without waiting for a reply, and handleEvent checks
 * incoming events and sorts them into typed streams. A completer settled by initialize ties the
 * steps together: ready hands out its future, and dispose waits for it so that a start in progress
 * ends before the view is released.
 */
#include "webview_sarn/webview_controller.h"

#include <QPointer>

#include "toolkit/channels/event_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"
#include "webview_sarn/cursor_table.h"

namespace webview_sarn {
namespace {

using toolkit::Json;

// An index of an enumeration of `count` values, or nothing for a value of another
// kind or out of range: such events are dropped.
std::optional<int> enumIndex(const Json& value, int count) {
    if (!value.is_number_integer()) return std::nullopt;
    // Read as 64 bits so that a large number is not cut down to a valid index before the range
    // check. With a count of 3, the values 0 to 2 pass.
    const auto i = value.get<std::int64_t>();
    if (i < 0 || i >= count) return std::nullopt;
    return static_cast<int>(i);
}

Json point(QPointF p) {
    return Json::array({p.x(), p.y()});
}

}  // namespace

WebviewController::WebviewController(QObject* parent)
    : WebviewController(Engine{"sarn.webview.win", true}, parent) {}

WebviewController::WebviewController(Engine engine, QObject* parent)
    : QObject(parent), m_engine(std::move(engine)) {}

toolkit::Task<void> WebviewController::initialize() {
    if (m_isDisposed) co_return;
    // Set before the first wait, so a dispose during the start waits for the outcome instead of
    // returning early.
    m_startRequested = true;
    QPointer<WebviewController> self(this);
    // Copied to a local because the controller may be destroyed during the wait.
    const std::string pluginChannel = m_engine.pluginChannel;
    Json reply;
    try {
        reply = co_await toolkit::MethodChannel(pluginChannel).invokeMethod("initialize");
        if (!reply.is_object() || !reply.contains("textureId") || !reply["textureId"].is_number_integer()) {
            throw toolkit::FormatError("the engine's start reply has no integer textureId");
        }
    } catch (...) {
        // Every failed start settles `ready`, not only a platform error: whoever waits
        // for creation (disposal, the texture view) must not wait forever.
        if (self) m_creatingCompleter.completeError(std::current_exception());
        throw;
    }
    // No member may be touched after the wait until this test has passed.
    if (!self) co_return;
    m_textureId = reply["textureId"].get<std::int64_t>();
    // Texture id 7 on the default engine gives "sarn.webview.win/7", with its events on
    // "sarn.webview.win/7/events".
    const std::string viewChannel = pluginChannel + "/" + std::to_string(m_textureId);
    m_methodChannel.emplace(viewChannel);
    m_eventSubscription = toolkit::EventChannel(viewChannel + "/events").listen([this](const Json& event) {
        handleEvent(event);
    });
    onViewChannelCreated(*m_methodChannel);
    // The channels and the texture id are set by now, so valueChanged handlers can use both. The
    // completer comes last, so code waiting on ready finds the controller initialised.
    m_value.isInitialized = true;
    Q_EMIT valueChanged();
    m_creatingCompleter.complete();
}

toolkit::Task<void> WebviewController::ready() const {
    return m_creatingCompleter.future();
}

toolkit::Task<void> WebviewController::dispose() {
    // A view that never started, or failed to, has nothing on the engine to release.
    if (!m_startRequested) {
        m_isDisposed = true;
        co_return;
    }
    QPointer<WebviewController> self(this);
    bool started = true;
    try {
        co_await m_creatingCompleter.future();
    } catch (...) {
        // The error is swallowed here because initialize throws it to its own caller; a failed
        // start just means there is no view to release.
        started = false;
    }
    // Two dispose calls may both be waiting. The first to resume sets the flag, and the second
    // stops here, so the plug-in gets one release request.
    if (!self || m_isDisposed) co_return;
    m_isDisposed = true;
    if (!started) co_return;
    m_eventSubscription.cancel();
    // Goes over the plug-in channel with the texture id as argument, since invokeViewMethod sends
    // nothing once the flag is set.
    co_await toolkit::MethodChannel(m_engine.pluginChannel).invokeMethod("dispose", m_textureId);
}

void WebviewController::invokeViewMethod(std::string method, Json arguments) {
    // Calls made too early are dropped, not queued: a loadUrl before ready completes is lost.
    if (m_isDisposed || !m_methodChannel) return;
    toolkit::detach(m_methodChannel->invokeMethod(std::move(method), std::move(arguments)));
}

void WebviewController::onViewChannelCreated(const toolkit::MethodChannel&) {}

void WebviewController::loadUrl(const std::string& address) {
    invokeViewMethod("loadUrl", address);
}

void WebviewController::postWebMessage(const std::string& message) {
    invokeViewMethod("postWebMessage", message);
}

void WebviewController::reload() {
    invokeViewMethod("reload");
}

void WebviewController::stop() {
    invokeViewMethod("stop");
}

void WebviewController::setSize(QSizeF size, double devicePixelRatio) {
    invokeViewMethod("setSize", Json::array({size.width(), size.height(), devicePixelRatio}));
}

void WebviewController::setCursorPos(QPointF position) {
    invokeViewMethod("setCursorPos", point(position));
}

void WebviewController::setPointerButton(PointerButton button, bool isDown) {
    // The button travels as its enumeration index, so a primary press sends button 1 with isDown
    // true.
    invokeViewMethod("setPointerButton", Json{{"button", static_cast<int>(button)}, {"isDown", isDown}});
}

void WebviewController::setPointerUpdate(int pointer, PointerEventKind kind, QPointF position, double size,
                                         double pressure) {
    // The arguments are positional, so their order matters: a touch with id 0 going down at (10,
    // 20) starts with 0, 1, 10, 20, followed by size and pressure.
    invokeViewMethod("setPointerUpdate", Json::array({pointer, static_cast<int>(kind), position.x(),
                                                      position.y(), size, pressure}));
}

void WebviewController::setScrollDelta(QPointF delta) {
    invokeViewMethod("setScrollDelta", point(delta));
}

void WebviewController::handleEvent(const Json& event) {
    if (!event.is_object() || !event.contains("type") || !event["type"].is_string()) return;
    const std::string type = event["type"].get<std::string>();
    // A missing value becomes a JSON null, which fails the type checks below, so events that need
    // a value are dropped without a test of their own.
    const Json value = event.contains("value") ? event["value"] : Json();
    if (type == "browserProcessExitedFailed") {
        m_crashed.add({});
    } else if (type == "urlChanged") {
        if (value.is_string()) m_url.add(value.get<std::string>());
    } else if (type == "onLoadError") {
        if (auto i = enumIndex(value, kWebErrorStatusCount))
            m_onLoadError.add(static_cast<WebErrorStatus>(*i));
    } else if (type == "loadingStateChanged") {
        // Value 2 is published as navigationCompleted; 3 is out of range and ignored.
        if (auto i = enumIndex(value, kLoadingStateCount)) m_loadingState.add(static_cast<LoadingState>(*i));
    } else if (type == "cursorChanged") {
        if (value.is_string()) m_cursor.add(cursorForEngineName(value.get<std::string>()));
    } else if (type == "textureFirstPaint") {
        if (m_engine.reportsFirstPaint) m_firstPaint.add({});
    } else if (type == "webMessageReceived") {
        // Page text: one that is not JSON is dropped like any malformed event.
        if (!value.is_string()) return;
        if (auto decoded = toolkit::tryParseJson(value.get<std::string>()))
            m_webMessage.add(std::move(*decoded));
    }
    // Everything else (history, title, full-screen and unknown types) is not used.
}

}  // namespace webview_sarn
