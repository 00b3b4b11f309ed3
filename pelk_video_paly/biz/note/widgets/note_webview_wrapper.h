#pragma once

#include <QWidget>

#include "pelk_video_paly/biz/note/note_webview_inputs.h"

namespace pelk {

// The note page's web view for the system the window runs on, filling the panel: the
// engine facade's view on Windows, the script-channel view elsewhere (WebKit on macOS,
// Qt WebEngine on Linux); an empty box where neither exists.
class NoteWebviewWrapper : public QWidget {
    Q_OBJECT
public:
    NoteWebviewWrapper(NoteWebviewInputs inputs, QWidget* parent = nullptr);

    // The platform's view, null when there is none.
    QWidget* view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_view = nullptr;
};

}  // namespace pelk
