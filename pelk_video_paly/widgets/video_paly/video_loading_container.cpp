/*
 * Reduces the video state to one status and shows either a spinner or an error column for it. A
 * status change runs build, which creates, recaptions or deletes the spinner, fetches the error
 * text and then places the cover again in its last area, because the size depends on the content.
 * An empty error text stands for no error throughout the geometry and paint code.
 */
#include "pelk_video_paly/widgets/video_paly/video_loading_container.h"

#include <QFontMetrics>
#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/widgets/video_paly/video_loading.h"

namespace pelk {
namespace {
constexpr const char* kErrorImage = "assets/images/video_player/video_paly_error.png";
}

// The order of the tests sets the priority: loading hides a transcode or an error that is also
// set, and transcoding hides an error. An error left from before therefore does not show during a
// reload.
VideoLoadingStatus videoLoadingStatusOf(const VideoState& state) {
    if (state.isLoading) return VideoLoadingStatus::loading;
    if (state.isTranscoding) return VideoLoadingStatus::transcoding;
    if (!state.error) return VideoLoadingStatus::success;
    return VideoLoadingStatus::fail;
}

VideoLoadingContainer::VideoLoadingContainer(QWidget* parent) : QWidget(parent) {
    m_status.connect(
        store(), [](const AppState& s) { return videoLoadingStatusOf(s.video); },
        [this](VideoLoadingStatus status) { build(status); });
}

void VideoLoadingContainer::build(VideoLoadingStatus status) {
    const bool spinning = status == VideoLoadingStatus::loading || status == VideoLoadingStatus::transcoding;
    if (spinning) {
        const QString caption = status == VideoLoadingStatus::loading
                                    ? QStringLiteral("视频加载中")
                                    : QStringLiteral("视频转码中，即将开始播放…");
        if (m_spinner) {
            m_spinner->setCaption(caption);
        } else {
            m_spinner = new VideoLoading(true, caption, this);
            m_spinner->show();
        }
        m_errorText.clear();
    } else {
        // Deleting also ends the spinner's bus registrations. The pointer must be cleared, since
        // placeIn and the next build use it to tell which kind of cover is up.
        delete m_spinner;
        m_spinner = nullptr;
        const auto& error = store().state().video.error;
        m_errorText = error ? QString::fromStdString(error->showMsg()) : QString();
        // The picture is loaded at the first error with a message and kept for later ones.
        if (!m_errorText.isEmpty() && m_errorImage.isNull())
            m_errorImage = QPixmap(assetResource(QString::fromLatin1(kErrorImage)));
    }
    // Until the parent has placed the cover once there is no area to use, and that first placeIn
    // will do the work.
    if (m_area.isValid()) placeIn(m_area);
    update();
}

QFont VideoLoadingContainer::errorFont() const {
    return textFont(kErrorTextPoints);
}

// The column is as wide as the wider of picture and text. A text of 300 x 28 gives 300 x 148, with
// the picture at x 90 and the text from y 120; in an area of 800 x 600 at the origin the column
// lands at (249, 225).
QSize VideoLoadingContainer::errorSize() const {
    if (m_errorText.isEmpty()) return {};
    const QSize text = QFontMetrics(errorFont()).size(Qt::TextSingleLine, m_errorText);
    return {std::max(kErrorImageSize, text.width()), kErrorImageSize + text.height()};
}

void VideoLoadingContainer::placeIn(const QRect& area) {
    m_area = area;
    if (m_spinner) {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setGeometry(area);
        m_spinner->setGeometry(rect());
        return;
    }
    // With no error the size is an invalid QSize and the widget collapses to nothing, so a playing
    // video keeps its clicks although the cover accepts the mouse again.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    const QSize size = errorSize();
    setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

QRect VideoLoadingContainer::errorImageRect() const {
    if (m_errorText.isEmpty()) return {};
    return {(width() - kErrorImageSize) / 2, 0, kErrorImageSize, kErrorImageSize};
}

QRect VideoLoadingContainer::errorTextRect() const {
    if (m_errorText.isEmpty()) return {};
    return {0, kErrorImageSize, width(), height() - kErrorImageSize};
}

void VideoLoadingContainer::paintEvent(QPaintEvent*) {
    if (m_errorText.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_errorImage.isNull()) {
        // Cover-fitted: the picture fills the square, cut where it overflows.
        const QSizeF scaled = m_errorImage.deviceIndependentSize().scaled(kErrorImageSize, kErrorImageSize,
                                                                          Qt::KeepAspectRatioByExpanding);
        const QRect box = errorImageRect();
        // The clip cuts what overflows the square: a 240 x 160 picture scales to 180 x 120 and
        // loses 60 px of its width. It has to be lifted again before the message is drawn, as the
        // text lies below the square.
        painter.save();
        painter.setClipRect(box);
        painter.drawPixmap(QRectF(QPointF(box.center().x() - scaled.width() / 2 + 0.5,
                                          box.center().y() - scaled.height() / 2 + 0.5),
                                  scaled),
                           m_errorImage, QRectF(m_errorImage.rect()));
        painter.restore();
    }
    painter.setPen(Qt::white);
    painter.setFont(errorFont());
    painter.drawText(errorTextRect(), Qt::AlignHCenter | Qt::AlignTop, m_errorText);
}

}  // namespace pelk
