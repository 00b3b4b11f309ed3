#pragma once

#include <QPointer>
#include <QWidget>

#include "pelk_video_paly/biz/ai/ai_summary_page_status.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class AiSummaryResultList;

// The AI summary tab's page: one screen per page status (nothing, loading, generating,
// not supported, the introduction, the purchase guide, an error, the results), built
// anew only when the status changes. While it lives it follows the player's seeks, so
// that the transcript keeps the playing word in view, except for a seek made from one
// of its own chapters.
class VideoAiSummaryPage : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    static constexpr int kRequestingHeight = 45;

    explicit VideoAiSummaryPage(QWidget* parent = nullptr);
    ~VideoAiSummaryPage() override;

    AISummaryPageStatus status() const { return m_status; }
    // The screen of the status, null for `idle`.
    QWidget* screen() const { return m_screen; }
    // The results screen while it shows, else null.
    AiSummaryResultList* results() const;
    int builds() const { return m_connector.buildCount(); }

    void onWillSeekPos(int seconds, std::optional<SeekFrom> from) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(AISummaryPageStatus status);
    void layoutScreen();

    AISummaryPageStatus m_status = AISummaryPageStatus::idle;
    QPointer<QWidget> m_holder;
    QPointer<QWidget> m_screen;
    toolkit::StoreConnector<AISummaryPageStatus> m_connector{this};
};

}  // namespace pelk
