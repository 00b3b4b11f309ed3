#pragma once

#include <QPointer>
#include <QWidget>

#include "pelk_video_paly/biz/ai/widgets/video_ai_summary_page.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

// The AI summary tab's place among the side panel's pages. The page itself lives only
// while its tab is the selected one: each selection builds it afresh (its start opens
// the tab's flow again), and selecting another tab drops it.
class AiSummaryTabHost : public QWidget {
    Q_OBJECT
public:
    explicit AiSummaryTabHost(QWidget* parent = nullptr);

    VideoAiSummaryPage* page() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(bool selected);

    QPointer<VideoAiSummaryPage> m_page;
    toolkit::StoreConnector<bool> m_selected{this};
};

}  // namespace pelk
