#pragma once

#include <QString>
#include <QWidget>

#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

// The position and duration texts either side of the progress slider. Progress only
// keeps the texts current while the controls are hidden; they show at the next redraw.
class PlayTime : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    static constexpr int kHeight = 16;
    static constexpr int kTextBoxWidth = 50;

    explicit PlayTime(QWidget* parent = nullptr);
    ~PlayTime() override;

    void onDidUpdateProgress(std::int64_t position, std::int64_t duration) override;
    void onWillPlayVideo(const MediaSource& source, VideoFromType from) override;
    void onWillSeekPos(int seconds, std::optional<SeekFrom> from) override;

    QString positionText() const { return m_position; }
    QString durationText() const { return m_duration; }
    bool isShownState() const { return m_visible; }
    // How many times the texts were asked to redraw.
    int redraws() const { return m_redraws; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Recomputes both texts from the manager.
    void rebuild();
    void redraw();

    QString m_position;
    QString m_duration;
    bool m_visible = true;
    int m_redraws = 0;
    toolkit::StoreConnector<bool> m_hoverOff{this};
};

}  // namespace pelk
