/*
 * Picks the web view class at run time and hands it the inputs; from then on it just keeps that
 * child as large as itself.
 */
#include "pelk_video_paly/biz/note/widgets/note_webview_wrapper.h"

#include "pelk_video_paly/biz/note/widgets/note_webview_mac.h"
#include "pelk_video_paly/biz/note/widgets/note_webview_windows.h"
#include "toolkit/core/platform.h"

namespace pelk {

NoteWebviewWrapper::NoteWebviewWrapper(NoteWebviewInputs inputs, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NoteWebviewWrapper"));
    // Either branch moves the inputs away, so they must not be read after this point. Qt's parent
    // link owns the view.
    if (toolkit::isWindows())
        m_view = new NoteWebviewWindows(std::move(inputs), this);
    else
        m_view = new NoteWebviewMac(std::move(inputs), this);
    if (m_view) m_view->show();
}

void NoteWebviewWrapper::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_view) m_view->setGeometry(rect());
}

}  // namespace pelk
