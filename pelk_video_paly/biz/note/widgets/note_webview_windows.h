#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "pelk_video_paly/biz/note/note_webview_inputs.h"
#include "pelk_video_paly/biz/note/webview_controller.h"
#include "toolkit/async/subscription.h"
#include "toolkit/async/task.h"

namespace pelk {

class NoteLoadingView;
class NoteRetryView;

// The note page on Windows: the engine facade's texture view, with the loading view
// over it while the page loads and the retry view over that after a load error. The
// page talks to the player through the window's bridge over the facade's messages.
class NoteWebviewWindows : public QWidget {
    Q_OBJECT
public:
    NoteWebviewWindows(NoteWebviewInputs inputs, QWidget* parent = nullptr);
    ~NoteWebviewWindows() override;

    const std::shared_ptr<WebviewController>& controller() const { return m_controller; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<WebErrorStatus>& loadError() const { return m_loadError; }
    // The parts on screen now (null when not shown).
    QWidget* textureView() const { return m_texture; }
    NoteLoadingView* loadingView() const;
    NoteRetryView* errorView() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] static toolkit::Task<void> setUp(QPointer<NoteWebviewWindows> self,
                                                   std::shared_ptr<WebviewController> controller);
    void subscribe();
    void renderStarted();
    void showLoadError(WebErrorStatus status);
    void retry(bool network);
    void rebuild();

    NoteWebviewInputs m_inputs;
    std::shared_ptr<WebviewController> m_controller;
    std::vector<toolkit::Subscription> m_subscriptions;
    bool m_isLoading = true;
    std::optional<WebErrorStatus> m_loadError;
    QPointer<QWidget> m_texture;
    QPointer<NoteLoadingView> m_loading;
    QPointer<NoteRetryView> m_error;
};

}  // namespace pelk
