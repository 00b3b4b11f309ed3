#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "pelk_video_paly/store/video_state.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class VideoLoading;

enum class VideoLoadingStatus { loading, transcoding, fail, success };

VideoLoadingStatus videoLoadingStatusOf(const VideoState& state);

// The cover over the video while it loads, while the cloud transcodes it, or when it
// cannot play: the spinner with a caption, or the error picture above the error's
// message. It follows the store and changes only when the status does; loading and
// transcoding share one spinner, whose caption changes.
class VideoLoadingContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kErrorImageSize = 120;
    static constexpr double kErrorTextPoints = 20.0;

    explicit VideoLoadingContainer(QWidget* parent = nullptr);

    // Places the cover over `area` (parent coordinates): the spinner spans it without
    // taking the pointer; the error column takes only its own size, centred.
    void placeIn(const QRect& area);

    VideoLoadingStatus status() const { return m_status.viewModel(); }
    VideoLoading* spinner() const { return m_spinner; }
    // The error's message, empty when none shows.
    QString errorText() const { return m_errorText; }
    QRect errorImageRect() const;
    QRect errorTextRect() const;
    QFont errorFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build(VideoLoadingStatus status);
    QSize errorSize() const;

    VideoLoading* m_spinner = nullptr;
    QString m_errorText;
    QPixmap m_errorImage;
    QRect m_area;
    toolkit::StoreConnector<VideoLoadingStatus> m_status{this};
};

}  // namespace pelk
