#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/biz/note/note_page_host.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/subscription.h"
#include "toolkit/async/task.h"
#include "webview_sarn/web_enums.h"

class QWidget;

namespace webview_sarn {
class WebviewController;
}
namespace webview_windows_ex {
class WebviewController;
}

namespace pelk {

// The facade's loading states and load errors are the engines' own: both engines
// number them alike.
using webview_sarn::LoadingState;
using webview_sarn::WebErrorStatus;

struct WebviewValue {
    bool isInitialized = false;
    bool operator==(const WebviewValue&) const = default;
};

// The Windows web view behind one face: the in-house engine is tried first; when it
// answers its start with an error, WebView2 takes over for the facade's lifetime.
// Every call and event goes to and comes from whichever engine runs.
class WebviewController : public QObject, public NoteWebMessageChannel {
    Q_OBJECT
public:
    using Statistic = std::function<void(const std::string& name, const std::string& message)>;

    explicit WebviewController(QObject* parent = nullptr);
    ~WebviewController() override;

    const WebviewValue& value() const { return m_value; }
    // Engine statistics ("webviewTrovWinCreate", "webviewTrovWinFallback").
    void setOnWebStatistic(Statistic statistic) { m_onWebStatistic = std::move(statistic); }

    // Starts an engine. Fails with the platform error when neither starts; a plug-in
    // that is not there at all fails as such, without a fallback.
    [[nodiscard]] toolkit::Task<void> initialize();

    void loadUrl(const std::string& url);
    [[nodiscard]] toolkit::Task<void> postWebMessage(std::string text) override;
    void reload();
    void stop();
    // WebView2's own settings; the in-house engine has none of them.
    void setIsZoomControlEnabled(bool enabled);
    void setPopupWindowPolicyDeny();
    void setBackgroundColor(std::int64_t color);
    void manuallySetFocus();
    // Releases the engines; the facade can go at once, the release runs on.
    [[nodiscard]] toolkit::Task<void> dispose();

    toolkit::Subscription onLoadError(std::function<void(WebErrorStatus)> handler);
    toolkit::Subscription loadingState(std::function<void(LoadingState)> handler);
    toolkit::Subscription crashed(std::function<void()> handler);
    toolkit::Subscription url(std::function<void(const std::string&)> handler);
    toolkit::Subscription onWebMessage(std::function<void(const toolkit::Json&)> onMessage,
                                       std::function<void(std::exception_ptr)> onError) override;

    // The engine's texture view; null before an engine started.
    QWidget* createView(QWidget* parent) const;
    bool usesWebView2() const { return m_webView2 != nullptr; }

    // The WebView2 runtime's version, none without one.
    [[nodiscard]] static toolkit::Task<std::optional<std::string>> getWebViewVersion();

Q_SIGNALS:
    void valueChanged();

private:
    webview_sarn::WebviewController* engine() const;
    void initialized();
    void statistic(const std::string& name, const std::string& message) const;

    std::unique_ptr<webview_sarn::WebviewController> m_inHouse;
    std::unique_ptr<webview_windows_ex::WebviewController> m_webView2;
    WebviewValue m_value;
    Statistic m_onWebStatistic;
};

}  // namespace pelk
