#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <Qt>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "toolkit/async/broadcast.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/subscription.h"
#include "toolkit/async/task.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json.h"
#include "webview_sarn/web_enums.h"

namespace webview_sarn {

struct WebviewValue {
    bool isInitialized = false;
    bool operator==(const WebviewValue&) const = default;
};

// Client of one off-screen engine view: starts it over the plug-in channel, sends it
// commands over its view channel and turns its events into streams.
class WebviewController : public QObject {
    Q_OBJECT
public:
    explicit WebviewController(QObject* parent = nullptr);

    const WebviewValue& value() const { return m_value; }
    std::int64_t textureId() const { return m_textureId; }
    bool isDisposed() const { return m_isDisposed; }

    // Fails with the plug-in's error when the view cannot start.
    [[nodiscard]] toolkit::Task<void> initialize();
    // Completes when `initialize` has finished, with its error when it failed.
    [[nodiscard]] toolkit::Task<void> ready() const;
    [[nodiscard]] toolkit::Task<void> dispose();

    void loadUrl(const std::string& url);
    void postWebMessage(const std::string& message);
    void reload();
    void stop();

    // Input and surface of the texture view.
    void setSize(QSizeF size, double devicePixelRatio);
    void setCursorPos(QPointF position);
    void setPointerButton(PointerButton button, bool isDown);
    void setPointerUpdate(int pointer, PointerEventKind kind, QPointF position, double size, double pressure);
    void setScrollDelta(QPointF delta);

    toolkit::Broadcast<std::monostate>& crashed() { return m_crashed; }
    toolkit::Broadcast<std::string>& url() { return m_url; }
    toolkit::Broadcast<WebErrorStatus>& onLoadError() { return m_onLoadError; }
    toolkit::Broadcast<LoadingState>& loadingState() { return m_loadingState; }
    toolkit::Broadcast<Qt::CursorShape>& cursor() { return m_cursor; }
    toolkit::Broadcast<std::monostate>& firstPaint() { return m_firstPaint; }
    toolkit::Broadcast<toolkit::Json>& webMessage() { return m_webMessage; }

Q_SIGNALS:
    void valueChanged();

protected:
    // What differs between engines that share this client's shape.
    struct Engine {
        std::string pluginChannel;
        bool reportsFirstPaint = true;
    };
    WebviewController(Engine engine, QObject* parent);

    const Engine& engine() const { return m_engine; }
    // Sends a view method without waiting; nothing once disposed or before the view
    // has its channel.
    void invokeViewMethod(std::string method, toolkit::Json arguments = nullptr);
    // Called once the view channels exist, before the controller counts as initialised.
    virtual void onViewChannelCreated(const toolkit::MethodChannel& viewChannel);

private:
    void handleEvent(const toolkit::Json& event);

    Engine m_engine;
    WebviewValue m_value;
    std::int64_t m_textureId = 0;
    bool m_isDisposed = false;
    std::optional<toolkit::MethodChannel> m_methodChannel;
    toolkit::Subscription m_eventSubscription;
    bool m_startRequested = false;
    toolkit::Completer<void> m_creatingCompleter;

    toolkit::Broadcast<std::monostate> m_crashed;
    toolkit::Broadcast<std::string> m_url;
    toolkit::Broadcast<WebErrorStatus> m_onLoadError;
    toolkit::Broadcast<LoadingState> m_loadingState;
    toolkit::Broadcast<Qt::CursorShape> m_cursor;
    toolkit::Broadcast<std::monostate> m_firstPaint;
    toolkit::Broadcast<toolkit::Json> m_webMessage;
};

}  // namespace webview_sarn
