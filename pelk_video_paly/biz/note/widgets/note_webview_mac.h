#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "pelk_video_paly/biz/note/note_webview_inputs.h"
#include "toolkit/async/task.h"
#include "webview_platform/platform_navigation_delegate.h"

namespace webview_platform {
class PlatformWebViewController;
}

namespace pelk {

class NoteScriptController;

// The note page in the host's own web view (WebKit on macOS, Qt WebEngine on Linux):
// the page posts to the player on the "macWebView" channel and hears back through a
// script the bridge runs in it. The loading view shows until the first page finished;
// any resource error shows the retry view until the user retries.
class NoteWebviewMac : public QWidget {
    Q_OBJECT
public:
    enum class PageState { init, success, error };

    NoteWebviewMac(NoteWebviewInputs inputs, QWidget* parent = nullptr);
    ~NoteWebviewMac() override;

    PageState pageState() const { return m_pageState; }
    const QUrl& pageUrl() const { return m_pageUrl; }
    const std::optional<webview_platform::WebResourceError>& lastError() const { return m_lastError; }
    // What shows now: the loading view, the page's view or the retry view.
    QWidget* shown() const { return m_shown; }
    QWidget* platformView() const { return m_platformView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] static toolkit::Task<void> setUp(QPointer<NoteWebviewMac> self);
    [[nodiscard]] static toolkit::Task<void> fixUserAgent(
        std::shared_ptr<webview_platform::PlatformWebViewController> controller);
    void resourceError(const webview_platform::WebResourceError& error);
    void retry();
    void setPageState(PageState state);
    void rebuild();

    NoteWebviewInputs m_inputs;
    std::int64_t m_start;
    std::shared_ptr<webview_platform::PlatformWebViewController> m_controller;
    std::shared_ptr<webview_platform::PlatformNavigationDelegate> m_delegate;
    std::shared_ptr<NoteScriptController> m_script;
    std::optional<webview_platform::WebResourceError> m_lastError;
    PageState m_pageState = PageState::init;
    QUrl m_pageUrl;
    QPointer<QWidget> m_platformView;
    QPointer<QWidget> m_shown;
};

}  // namespace pelk
