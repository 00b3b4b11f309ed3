/*
 * Listens application-wide to mouse presses, moves and releases and turns a left-button drag that
 * begins on the area into vertical or horizontal gesture calls. The event filter is a small state
 * machine: a press makes the drag pending, the first move past the drag distance fixes its axis,
 * later moves feed deltas and the release ends it. The filter returns false on every path, so the
 * views still get their events. Vertical drags read the starting levels asynchronously and report
 * a new level after the platform call for it has finished.
 */
#include "vell_video_plugin/component/gesture/video_gesture_wrapper.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "vell_video_plugin/api/video_player_platform.h"

namespace vell {

namespace {

// Clamps to 0 … 1 and returns exactly 0.0 or 1.0 at the ends; ZentaGestureWidget::hintIcon
// compares with == and relies on that.
double bounded(double value) {
    if (value >= 1.0) return 1.0;
    if (value <= 0.0) return 0.0;
    return value;
}

// The platform call and the await share one try block, so a std::exception from either ends as an
// empty optional instead of reaching the drag.
toolkit::Task<std::optional<double>> readLevel(bool volume) {
    std::optional<double> level;
    try {
        auto& platform = VideoPlayerPlatform::instance();
        auto asked = volume ? platform.getCurrentVolumePercent() : platform.getWinCurrentBrightness();
        level = co_await std::move(asked);
    } catch (const std::exception&) {
        // No reading: the value stays unknown.
    }
    co_return level;
}

}  // namespace

// The filter sits on the application because a press goes first to the innermost view under the
// cursor, and a filter on the area would miss those that view accepts.
VideoGestureWrapper::VideoGestureWrapper(QWidget* area) : QObject(area), m_area(area) {
    qApp->installEventFilter(this);
}

// The coroutines hold their own copy of this flag; one that resumes after the wrapper is gone sees
// false and leaves the members alone.
VideoGestureWrapper::~VideoGestureWrapper() {
    *m_alive = false;
    qApp->removeEventFilter(this);
}

// Walks from the receiver up to the area but not onto it, so one marked view shuts out its whole
// subtree, while a mark on the area itself has no effect.
bool VideoGestureWrapper::startsGestures(const QWidget* receiver) const {
    if (!m_area || !receiver || !(receiver == m_area || m_area->isAncestorOf(receiver))) return false;
    for (auto* w = receiver; w && w != m_area; w = w->parentWidget())
        if (w->property("kitGestureOpaque").toBool() || w->property("kitGestureBlock").toBool()) return false;
    return true;
}

bool VideoGestureWrapper::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A press travels up to the parents that ignore it: only the first delivery counts.
    if (type == QEvent::MouseButtonPress) {
        if (m_drag == Drag::none && mouse->button() == Qt::LeftButton && startsGestures(receiver)) {
            m_drag = Drag::pending;
            // Global positions are mapped into the area because the event's local position belongs
            // to whichever view received it.
            m_pressAt = m_area->mapFromGlobal(mouse->globalPosition());
        }
        return false;
    }
    if (m_drag == Drag::none || !m_area) return false;
    const QPointF at = m_area->mapFromGlobal(mouse->globalPosition());
    if (type == QEvent::MouseMove) {
        if (m_drag == Drag::pending) {
            const QPointF moved = at - m_pressAt;
            if (moved.manhattanLength() < QApplication::startDragDistance()) return false;
            // Starting from the press point makes the first delta include the threshold distance:
            // pressed at y 200 and first recognised at y 188, the drag begins with −12.
            m_last = m_pressAt;
            // Equal distances, such as 6 by 6, count as horizontal.
            if (std::abs(moved.y()) > std::abs(moved.x())) {
                m_drag = Drag::vertical;
                toolkit::detach(verticalStart(m_pressAt));
            } else {
                m_drag = Drag::horizontal;
                horizontalStart();
            }
        }
        const QPointF delta = at - m_last;
        // A move that travels up through parents arrives again with the same global position; its
        // zero delta is dropped, so it is not counted twice.
        if (delta.isNull()) return false;
        m_last = at;
        if (m_drag == Drag::vertical)
            verticalUpdate(delta.y());
        else
            horizontalUpdate(delta.x());
        return false;
    }
    // Back to none before the end calls, so further deliveries of the same release stop at the
    // check above. A drag still pending was a tap and ends without a callback.
    const auto ended = std::exchange(m_drag, Drag::none);
    if (ended == Drag::vertical) verticalEnd();
    if (ended == Drag::horizontal) horizontalEnd();
    return false;
}

toolkit::Task<void> VideoGestureWrapper::verticalStart(QPointF start) {
    const auto alive = m_alive;
    m_rightHalf = m_area && start.x() >= m_area->width() / 2.0;
    // Each level is read only while it is still −1; later drags continue from the stored value.
    // Updates that arrive before the reading find −1 and are ignored.
    if (m_volume == -1.0) {
        auto reading = readLevel(true);
        const auto level = co_await std::move(reading);
        if (!*alive) co_return;
        if (level) m_volume = *level;
    }
    if (m_brightness == -1.0) {
        auto reading = readLevel(false);
        const auto level = co_await std::move(reading);
        if (!*alive) co_return;
        if (level) m_brightness = *level;
    }
    if (onVerticalStart) onVerticalStart();
}

void VideoGestureWrapper::verticalUpdate(double dy) {
    const double height = m_area ? m_area->height() : 0;
    if (height <= 0) return;
    // y grows downwards, hence the minus; the factor 2 makes half the height cover the full range.
    // With height 400, moving up 20 px adds 0.1.
    const double delta = -dy * 2.0 / height;
    // A value the system never gave stays unknown: no made-up level reaches it.
    if (m_rightHalf) {
        if (m_volume < 0) return;
        m_volume = bounded(m_volume + delta);
        toolkit::detach(setVolume(m_volume));
    } else {
        if (m_brightness < 0) return;
        m_brightness = bounded(m_brightness + delta);
        toolkit::detach(setBrightness(m_brightness));
    }
}

// The caller has already stored the value; the callback gets the value that was sent, even if
// m_volume has moved on during the await.
toolkit::Task<void> VideoGestureWrapper::setVolume(double value) {
    const auto alive = m_alive;
    auto sent = VideoPlayerPlatform::instance().setSystemVolume(value);
    co_await std::move(sent);
    if (*alive && onVolumeChange) onVolumeChange(value);
}

toolkit::Task<void> VideoGestureWrapper::setBrightness(double value) {
    const auto alive = m_alive;
    auto sent = VideoPlayerPlatform::instance().setBrightness(value);
    co_await std::move(sent);
    if (*alive && onBrightnessChange) onBrightnessChange(value);
}

void VideoGestureWrapper::verticalEnd() {
    m_rightHalf = false;
    if (onVerticalEnd) onVerticalEnd();
}

void VideoGestureWrapper::horizontalStart() {
    if (onHorizontalStart) onHorizontalStart();
}

void VideoGestureWrapper::horizontalUpdate(double dx) {
    const double width = m_area ? m_area->width() : 0;
    if (width <= 0) return;
    // Half the width covers the full range: 40 px on a width of 800 adds 0.1.
    m_progress = bounded(m_progress + dx * 2.0 / width);
    if (onProgressChange) onProgressChange(m_progress);
}

void VideoGestureWrapper::horizontalEnd() {
    if (onHorizontalEnd) onHorizontalEnd();
}

}  // namespace vell
