#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "pelk_video_paly/biz/note/note_page_host.h"

namespace webview_qt {
class QtWebView;
}

namespace pelk {

// The note page in a Qt WebEngine view, joined to the window's bridge: what the page
// posts on "macWebView" is received, answers run as the delivery script, every URL
// change moves the origin the bridge checks, and only the note page's own origin may
// use the camera and the microphone. A page or resource that fails to load is shown
// as the engine shows it.
class NoteQtPage : public NoteScriptView, public std::enable_shared_from_this<NoteQtPage> {
public:
    struct Events {
        std::function<void(const QUrl&)> onLoadStarted;
        std::function<void(const QUrl&, bool ok)> onLoadFinished;
        std::function<void()> onRenderProcessGone;
        std::function<void()> onRenderFinish;  // the page said it has rendered the note
    };

    // Loads the web-view client on first use; none when it is not installed.
    static std::shared_ptr<NoteQtPage> create(QWidget* parent, Events events);
    ~NoteQtPage() override;

    QWidget* widget() const;
    void load(const QUrl& url);

    toolkit::Task<void> runJavaScript(std::string script) override;
    toolkit::Task<void> sendMouseDownEvent() override;

private:
    NoteQtPage() = default;

    std::unique_ptr<webview_qt::QtWebView> m_view;
};

}  // namespace pelk
