#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"

namespace toolkit {
class HoverArea;
class LottieView;
class Tooltip;
}  // namespace toolkit

namespace pelk {

class EpisodeThumbnail;

// One video of the series list: the cover with its quality badge and duration, the name
// (blue and led by a playing mark for the video playing) and how far it was watched. The
// row fits its content into the height it is given (114 px in the normal list, a 98 px
// slot in the backup list).
class SeriesNormalVideo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 114;
    static constexpr QSize kCoverSize{123, 82};

    explicit SeriesNormalVideo(SeriesVideoPtr video, QWidget* parent = nullptr);
    ~SeriesNormalVideo() override;

    // The key the list finds the built row of a video by.
    static QString keyOf(const CloudVideoTabSeriesVideo& video);

    void setCurrent(bool current);
    void setPlaying(bool playing);
    // The position may have changed (a seek sets it in place).
    void refresh();
    // Space kept empty below the row in its slot.
    void setBottomGap(int gap);
    void onClick(std::function<void()> handler) { m_onClick = std::move(handler); }
    void onHover(std::function<void(const SeriesVideoPtr&)> handler) { m_onHover = std::move(handler); }

    const SeriesVideoPtr& video() const { return m_video; }
    bool isCurrent() const { return m_current; }
    bool isHovered() const { return m_hovered; }
    QString nameText() const;
    QString watchedText() const;
    // The thumbnail's size in the cover (half width for a vertical video).
    QSizeF thumbnailSize() const;
    // The quality label on the cover, empty without one.
    QString badgeText() const { return m_badge; }
    QRectF coverRect() const;
    toolkit::LottieView* playingMark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF contentRect() const;
    QRectF nameRect() const;
    void placeChildren();

    SeriesVideoPtr m_video;
    bool m_current = false;
    bool m_playing = false;
    bool m_hovered = false;
    int m_bottomGap = 0;
    QString m_paintedWatched;
    toolkit::HoverArea* m_hover;
    QString m_badge;
    EpisodeThumbnail* m_thumbnail;
    QWidget* m_decor;
    toolkit::LottieView* m_mark = nullptr;
    QWidget* m_nameAnchor;
    toolkit::Tooltip* m_tooltip;
    std::function<void()> m_onClick;
    std::function<void(const SeriesVideoPtr&)> m_onHover;
};

}  // namespace pelk
