/*
 * Ties the summary page's lifetime to a store selector: `build` creates the page when the document
 * tab becomes selected and deletes it when it no longer is, while `resizeEvent` keeps it filling
 * the host.
 */
#include "pelk_video_paly/widgets/video_paly/side_panel/ai_summary_tab_host.h"

#include "pelk_video_paly/biz/ai/widgets/video_ai_summary_page.h"
#include "pelk_video_paly/store/app_store.h"

namespace pelk {

AiSummaryTabHost::AiSummaryTabHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VideoAiSummaryPage"));
    m_selected.connect(
        store(), [](const AppState& state) { return state.window.isDocTab(); },
        [this](const bool& selected) { build(selected); });
}

void AiSummaryTabHost::build(bool selected) {
    if (selected && !m_page) {
        m_page = new VideoAiSummaryPage(this);
        m_page->setGeometry(rect());
        m_page->show();
    } else if (!selected && m_page) {
        // The QPointer clears itself on deletion, so the next selection passes the `!m_page` test
        // and builds again.
        delete m_page.data();
    }
}

void AiSummaryTabHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_page) m_page->setGeometry(rect());
}

}  // namespace pelk
