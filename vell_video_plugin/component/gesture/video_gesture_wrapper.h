#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>

#include "toolkit/async/task.h"

class QWidget;

namespace vell {

// Turns drags over an area into volume, brightness and progress changes: a vertical
// drag that starts in the right half moves the system volume, one in the left half
// the screen brightness, a horizontal one a progress fraction. The values live as
// long as the wrapper: later drags go on from where earlier ones left them.
//
// It watches the presses that reach the area or any view inside it, without taking
// them: a tap still reaches the view under it. Presses on views that drag on their own
// (sliders, buttons) or that block gestures (the lock layer) start nothing.
class VideoGestureWrapper : public QObject {
    Q_OBJECT
public:
    explicit VideoGestureWrapper(QWidget* area);
    ~VideoGestureWrapper() override;

    std::function<void(double)> onProgressChange;
    std::function<void(double)> onBrightnessChange;
    std::function<void(double)> onVolumeChange;
    std::function<void()> onHorizontalStart;
    std::function<void()> onHorizontalEnd;
    std::function<void()> onVerticalStart;
    std::function<void()> onVerticalEnd;

    double progress() const { return m_progress; }
    // −1 until read from the system (and while the system gives no reading).
    double volume() const { return m_volume; }
    double brightness() const { return m_brightness; }

    // The drags as the recogniser reports them; positions and moves in the area's pixels.
    [[nodiscard]] toolkit::Task<void> verticalStart(QPointF start);
    void verticalUpdate(double dy);
    void verticalEnd();
    void horizontalStart();
    void horizontalUpdate(double dx);
    void horizontalEnd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { none, pending, vertical, horizontal };
    bool startsGestures(const QWidget* receiver) const;
    [[nodiscard]] toolkit::Task<void> setVolume(double value);
    [[nodiscard]] toolkit::Task<void> setBrightness(double value);

    QPointer<QWidget> m_area;
    double m_progress = 0.0;
    double m_volume = -1.0;
    double m_brightness = -1.0;
    bool m_rightHalf = false;
    Drag m_drag = Drag::none;
    QPointF m_pressAt;
    QPointF m_last;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace vell
