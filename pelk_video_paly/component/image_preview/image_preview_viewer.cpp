/*
 * Loads one picture of a list at a time, then draws it through a transform that the bar, wheel,
 * pinch and drag all change. A load starts detached coroutines for the picture and its thumbnail,
 * and a serial number ties their results to the load that asked for them. The status decides what
 * is painted and which input counts: zooming by wheel or pinch and panning need a decoded picture.
 * Moving to another picture clears the picture and transform and loads again.
 */
#include "pelk_video_paly/component/image_preview/image_preview_viewer.h"

#include <QApplication>
#include <QGestureEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/decode_image.h"
#include "pelk_video_paly/component/image_preview/image_preview_function_bar.h"
#include "pelk_video_paly/component/network_image.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/image_util.h"
#include "toolkit/core/redact.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/modal_route.h"

namespace pelk {

namespace {

Q_LOGGING_CATEGORY(lcImagePreview, "pelk.image.preview")

const QString kPreviewClose = QStringLiteral("assets/images/video_player/preview_image_close.svg");
const QString kPictureLoadingImage = QStringLiteral("assets/images/video_player/courseware_pic_loading.png");
const QString kTipIcon = QStringLiteral("assets/images/video_player/video_player_tip_icon.svg");
const QColor kDarkBox{0x1F, 0x20, 0x26};
constexpr int kBarBottom = 24;
constexpr int kLoadingSize = 32;
constexpr double kMaxZoom = 5.0;

// The largest size of `image`'s shape inside `box`.
QSizeF containedSize(QSizeF image, QSizeF box) {
    // Nothing fits an empty box, and the empty result tells callers to skip their divisions.
    // Otherwise small pictures grow as well: 100 x 50 in a box of 1580 x 996 becomes 1580 x 790.
    if (image.isEmpty() || box.isEmpty()) return {};
    return image.scaled(box, Qt::KeepAspectRatio);
}

}  // namespace

// The index is clamped into the list: 7 in a list of three becomes 2, and -1 becomes 0. The list
// must not be empty, because load() reads its entry at once; ImagePreviewHelper::show turns empty
// lists away.
ImagePreviewViewer::ImagePreviewViewer(std::vector<ImagePreviewItem> list, int index,
                                       ImagePreviewOptions options, QWidget* parent)
    : QWidget(parent),
      m_list(std::move(list)),
      m_index(std::clamp(index, 0, std::max(0, static_cast<int>(m_list.size()) - 1))),
      m_options(std::move(options)) {
    // Without this, Qt sends no gesture events for a pinch on a touch screen.
    grabGesture(Qt::PinchGesture);
    // The turn repeats for the viewer's whole life, so the status check spares repaints once
    // loading is over.
    m_turn.onValue([this](double) {
        if (m_status == Status::loading) update();
    });
    m_turn.repeat();
    load();
}

ImagePreviewViewer::~ImagePreviewViewer() = default;

// Held at zero in windows smaller than the margins; fitSize() is then empty and scaleAbout() does
// nothing.
QSize ImagePreviewViewer::maxSize() const {
    return {std::max(0, width() - kHorizontalMargin), std::max(0, height() - kVerticalMargin)};
}

QSize ImagePreviewViewer::fitSize() const {
    return containedSize(QSizeF(m_decoded.size()), QSizeF(maxSize())).toSize();
}

QString ImagePreviewViewer::errorText() const {
    if (m_status != Status::failed) return {};
    return QString::fromUtf8(m_list[std::size_t(m_index)].thumbnailUrl.isEmpty() ? "图片加载失败"
                                                                                 : "高清大图加载失败");
}

// Starts over for the entry at m_index. Raising the serial makes results of earlier loads stale:
// if load 5 is still fetching when load 6 begins, the results of 5 are dropped when they arrive.
void ImagePreviewViewer::load() {
    const int serial = ++m_serial;
    m_status = Status::loading;
    // Otherwise the previous picture's thumbnail would stand behind the new one.
    m_thumbnail = QImage();
    showBar(false);
    const auto& item = m_list[std::size_t(m_index)];
    if (!item.thumbnailUrl.isEmpty()) toolkit::detach(fetchThumbnail(this, serial, item.thumbnailUrl));
    // The coroutine gets its own copy of the item and a guarded pointer, since the viewer can be
    // destroyed while it waits.
    toolkit::detach(fetch(this, serial, item));
    update();
}

toolkit::Task<void> ImagePreviewViewer::fetch(QPointer<ImagePreviewViewer> self, int serial,
                                              ImagePreviewItem item) {
    QString path;
    try {
        std::string url = item.url.toStdString();
        path = co_await fetchNetworkImage(std::move(url));
    } catch (const std::exception& e) {
        qCDebug(lcImagePreview, "picture %s not loaded: %s", toolkit::redact(item.url.toStdString()).c_str(),
                e.what());
    }
    // Gone, or showing another picture by now.
    if (!self || self->m_serial != serial) co_return;
    // A failed fetch left the path empty, so exceptions and empty results end here alike.
    if (path.isEmpty()) {
        self->m_status = Status::failed;
        self->update();
        if (self->m_options.onLoadFinish) self->m_options.onLoadFinish(item, false);
        co_return;
    }
    // Reported when the file has been fetched, before it is decoded.
    if (self->m_options.onLoadFinish) self->m_options.onLoadFinish(item, true);
    // The handler is outside code and may have closed the viewer or moved to another picture, so
    // both conditions are tested again.
    if (!self || self->m_serial != serial) co_return;
    QImage image;
    try {
        image = co_await decodeImageFile(path);
    } catch (const std::exception& e) {
        qCDebug(lcImagePreview, "picture not decoded: %s", e.what());
    }
    // Decoding suspends too, so the viewer may have changed once more.
    if (!self || self->m_serial != serial) co_return;
    if (image.isNull()) {
        self->m_status = Status::failed;
        self->update();
        co_return;
    }
    self->m_decoded = std::move(image);
    self->m_status = Status::decoded;
    self->showBar(true);
    self->update();
}

toolkit::Task<void> ImagePreviewViewer::fetchThumbnail(QPointer<ImagePreviewViewer> self, int serial,
                                                       QString url) {
    QImage image;
    try {
        std::string address = url.toStdString();
        const QString path = co_await fetchNetworkImage(std::move(address));
        image = co_await decodeImageFile(path);
    } catch (const std::exception&) {
        // A missing thumbnail is no error of its own: the dark box stays as the placeholder.
        co_return;
    }
    if (!self || self->m_serial != serial) co_return;
    // May come after the picture itself; it is then kept but not drawn, as only the placeholder
    // uses it.
    self->m_thumbnail = std::move(image);
    self->update();
}

void ImagePreviewViewer::showBar(bool shown) {
    if (!shown) {
        delete m_bar;
        m_bar = nullptr;
        return;
    }
    if (m_bar) return;
    // The bar takes one flag for the pair, so switching off either option leaves out both buttons.
    const bool copyAndDownload = m_options.enableCopy && m_options.enableDownload;
    m_bar = new ImagePreviewFunctionBar(
        m_list.size() >= 2, copyAndDownload,
        {.zoomOut = [this] { zoomOut(); },
         .zoomIn = [this] { zoomIn(); },
         .previous = [this] { switchToPre(); },
         .next = [this] { switchToNext(); },
         .copy =
             [this] {
                 ImageUtil::copyImage(m_list[std::size_t(m_index)].url.toStdString());
                 if (m_options.onCopy) m_options.onCopy();
             },
         .download =
             [this] {
                 const auto& item = m_list[std::size_t(m_index)];
                 ImageUtil::downloadImage(item.url.toStdString(), item.name.toStdString());
                 if (m_options.onDownload) m_options.onDownload();
             }},
        this);
    m_bar->show();
    // Puts the new bar in place now, since no resize need follow. The handler does not use its
    // event, so null will do.
    resizeEvent(nullptr);
}

void ImagePreviewViewer::resizeEvent(QResizeEvent*) {
    if (!m_bar) return;
    m_bar->adjustSize();
    // Centred, with its foot 24 px above the window's: a 60 px bar in a window 1080 px tall starts
    // at 1080 - 24 - 60 = 996.
    m_bar->move((width() - m_bar->width()) / 2, height() - kBarBottom - m_bar->height());
}

// Measures the length of each transformed axis, so panning has no effect on the result.
double ImagePreviewViewer::scale() const {
    return std::max(std::hypot(m_transform.m11(), m_transform.m12()),
                    std::hypot(m_transform.m21(), m_transform.m22()));
}

// In Qt the left factor applies first, so this step works in the picture's own coordinates before
// the existing zoom and pan. In a width of 1000, the middle at 500 goes to 550 and back to 500.
// The 0.05 is half of the 10 % step and must change with kZoomStep.
void ImagePreviewViewer::zoomIn() {
    // 10 % larger about the middle of the area.
    m_transform = QTransform::fromScale(kZoomStep, kZoomStep) *
                  QTransform::fromTranslate(-0.05 * width(), -0.05 * height()) * m_transform;
    update();
}

void ImagePreviewViewer::zoomOut() {
    // At one step or less the view resets entirely, which also undoes any panning. A picture
    // pinched below 1 therefore returns to its fitted size here.
    if (scale() <= kZoomStep) {
        m_transform = QTransform();
        update();
        return;
    }
    // The point of the picture under the middle of the window stays there.
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QPointF point = m_transform.inverted().map(centre);
    // The shrink applies before the old transform and so pulls towards the origin; the shift below
    // corrects that. With scale 2, no pan and a width of 1000, the middle 500 is picture point
    // 250, which lands at 454.5 after the step and is moved 45.5 back.
    QTransform next = QTransform::fromScale(1 / kZoomStep, 1 / kZoomStep) * m_transform;
    const QPointF moved = next.map(point);
    next *= QTransform::fromTranslate(centre.x() - moved.x(), centre.y() - moved.y());
    m_transform = next;
    update();
}

// Zooms by `factor` while the window point `at` stays put, within limits drawn from the window and
// the fitted picture.
void ImagePreviewViewer::scaleAbout(QPointF at, double factor) {
    const QSizeF fit(fitSize());
    if (fit.isEmpty()) return;
    // A fitted size that is not empty implies a window larger than the margins, so no division
    // here is by zero. For a 1580 x 790 fit in 1920 x 1080 the limits are 0.73 and 5.
    const double lowest = std::min(fit.width() / width(), fit.height() / height());
    const double highest = std::max({width() / fit.width(), height() / fit.height(), kMaxZoom});
    const double target = std::clamp(scale() * factor, lowest, highest);
    // The part of the factor that the limits leave: at scale 4.8 a factor of 1.1 would give 5.28,
    // is held at 5 and applies as about 1.04.
    const double applied = target / scale();
    // Appended on the right, so it acts after the current transform, in window coordinates like
    // `at`: move the point to the origin, scale, move it back.
    m_transform *= QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(applied, applied) *
                   QTransform::fromTranslate(at.x(), at.y());
    update();
}

bool ImagePreviewViewer::pinch(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() != Qt::ZoomNativeGesture) return false;
        // The platform gives each step of the pinch as a change of scale.
        if (m_status == Status::decoded) scaleAbout(gesture->position(), 1 + gesture->value());
        // Accepted even before a picture is decoded, so the gesture goes no further.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::Gesture) return false;
    auto* gestures = static_cast<QGestureEvent*>(event);
    auto* gesture = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture));
    if (!gesture) return false;
    // scaleFactor is the change since the last update, which suits a transform that accumulates.
    // The centre comes in screen coordinates and has to be mapped.
    if (m_status == Status::decoded && (gesture->changeFlags() & QPinchGesture::ScaleFactorChanged) &&
        gesture->scaleFactor() > 0)
        scaleAbout(mapFromGlobal(gesture->centerPoint()), gesture->scaleFactor());
    gestures->accept(gesture);
    return true;
}

// A handled pinch ends here; all other events take the usual way to the handlers below.
bool ImagePreviewViewer::event(QEvent* event) {
    return pinch(event) || QWidget::event(event);
}

// The index must be set before load(), which reads it. Clearing the transform lets each picture
// start fitted and centred.
void ImagePreviewViewer::moveTo(int index) {
    m_decoded = QImage();
    m_transform = QTransform();
    m_index = index;
    load();
}

// The guarded pointer makes the call harmless if it runs after the viewer is gone. Each direction
// has its own throttle key.
void ImagePreviewViewer::switchToNext() {
    CommonUtil::throttle(
        [self = QPointer<ImagePreviewViewer>(this)] {
            if (!self) return;
            // The size is cast before the subtraction to keep the comparison signed. In a list of
            // three, index 2 shows the toast and stays.
            if (self->m_index >= static_cast<int>(self->m_list.size()) - 1) {
                Toast::showText("已经是最后一张图片了");
                return;
            }
            self->moveTo(self->m_index + 1);
        },
        kSwitchThrottleMs, "image_preview_switchToNext");
}

void ImagePreviewViewer::switchToPre() {
    CommonUtil::throttle(
        [self = QPointer<ImagePreviewViewer>(this)] {
            if (!self) return;
            if (self->m_index <= 0) {
                Toast::showText("已经是第一张图片了");
                return;
            }
            self->moveTo(self->m_index - 1);
        },
        kSwitchThrottleMs, "image_preview_switchToPre");
}

void ImagePreviewViewer::close() {
    // Does nothing when the viewer is not inside a modal route.
    if (auto* route = toolkit::ModalRoute::of(this)) route->close();
}

void ImagePreviewViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressed = true;
    m_dragging = false;
    // Stays fixed to measure the drag threshold, while m_lastDrag follows the pointer to give the
    // step of each move.
    m_pressAt = event->position().toPoint();
    m_lastDrag = event->position();
}

void ImagePreviewViewer::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) return;
    // The threshold counts only until a drag begins, so moving back near the press point keeps
    // panning.
    if (!m_dragging &&
        (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // A drag pans the picture instead of closing the viewer.
    m_dragging = m_status == Status::decoded;
    if (!m_dragging) return;
    // The first step is measured from the press point, so the picture catches up with the distance
    // spent on the threshold.
    const QPointF delta = event->position() - m_lastDrag;
    m_lastDrag = event->position();
    m_transform *= QTransform::fromTranslate(delta.x(), delta.y());
    update();
}

void ImagePreviewViewer::mouseReleaseEvent(QMouseEvent* event) {
    // A release whose press did not arrive here must not close the viewer.
    if (!m_pressed || event->button() != Qt::LeftButton) return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    close();
}

void ImagePreviewViewer::wheelEvent(QWheelEvent* event) {
    if (m_status != Status::decoded) return;
    // A usual wheel notch is 120 units and zooms by 1.1. Finer devices send fractions: 60 gives
    // 1.1 to the power 0.5, about 1.05, and -120 gives 1 / 1.1.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) scaleAbout(event->position(), std::pow(kZoomStep, steps));
}

// Draws the thumbnail, or a dark box without one, and over it the spinner or the error line,
// depending on the status.
void ImagePreviewViewer::paintPlaceholder(QPainter& painter) {
    const QSizeF box(maxSize());
    const QRectF area(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box);
    if (!m_thumbnail.isNull()) {
        const QSizeF size = containedSize(QSizeF(m_thumbnail.size()), box);
        painter.drawImage(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size),
                          m_thumbnail);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kDarkBox);
        painter.drawRoundedRect(area, 8, 8);
    }
    if (m_status == Status::loading) {
        painter.save();
        // With the origin moved to the middle, the icon turns about its own centre; a turn value
        // of 0.25 gives 90 degrees.
        painter.translate(area.center());
        painter.rotate(m_turn.value() * 360.0);
        toolkit::IconCache::instance().paint(
            painter, QRectF(-kLoadingSize / 2.0, -kLoadingSize / 2.0, kLoadingSize, kLoadingSize),
            assetResource(kPictureLoadingImage));
        painter.restore();
        return;
    }
    // The error: a tip icon, 8 px, and the text, centred together.
    const QFont font = textFont(14);
    const QString text = errorText();
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
    // Icon, gap and text are centred as one: a text 100 px wide makes 124 px, so the icon starts
    // 62 px left of the middle and the text 24 px after it.
    const qreal left = area.center().x() - (16 + 8 + textWidth) / 2;
    toolkit::IconCache::instance().paint(painter, QRectF(left, area.center().y() - 8, 16, 16),
                                         assetResource(kTipIcon), QColor(Qt::white));
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The extra pixel leaves room for rounding of the measured width.
    painter.drawText(QRectF(left + 24, area.top(), textWidth + 1, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

void ImagePreviewViewer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 0xCC));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);

    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    // Set before the zoom is applied, so the rounded clip stays with the window while the picture
    // moves beneath it.
    painter.setClipPath(clip);
    if (m_status == Status::decoded) {
        const QSizeF fit(fitSize());
        // Combined with the painter's present transform instead of replacing it. The rectangle
        // below is the fitted, centred place, which m_transform then zooms and pans.
        painter.setTransform(m_transform, true);
        painter.drawImage(QRectF(QPointF((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit),
                          m_decoded);
    } else {
        paintPlaceholder(painter);
    }
    painter.restore();

    // Drawn after the restore, so it is neither zoomed nor clipped. It has no hit test of its own:
    // a click on it closes the viewer through the ordinary release.
    toolkit::IconCache::instance().paint(
        painter, QRectF(width() - kCloseInset - kCloseSize, kCloseInset, kCloseSize, kCloseSize),
        assetResource(kPreviewClose));
}

}  // namespace pelk
