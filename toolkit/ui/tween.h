#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>

#include "toolkit/time/clock.h"
#include "toolkit/ui/curves.h"

class QObject;

namespace toolkit {

// A value between 0 and 1 that moves on the toolkit clock: towards a target at one
// full range per duration, or round and round (spinners). It is read from the clock
// whenever asked, so a paint between frames sees the exact value; frames come from
// a periodic timer tied to the context object, and only while it moves. Hold it as a
// member of the widget it animates: the widget's end stops it.
class Tween {
public:
    // How often a moving tween reports its value.
    static constexpr std::int64_t kFrameMs = 16;

    Tween(const QObject* context, std::int64_t durationMs, Curve curve = curves::linear, double value = 0.0);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    ~Tween();

    // Moves towards `target` (0..1) from wherever it is now; a reversal half way
    // takes half the duration.
    void animateTo(double target);
    void forward() { animateTo(1.0); }
    void reverse() { animateTo(0.0); }
    // Goes from 0 to 1 every duration until stopped, starting from the current progress.
    void repeat();
    // Puts the value in place at once; a running move or repeat ends without `onDone`.
    void jumpTo(double value);
    // Freezes the value where it is; no `onDone`.
    void stop();

    void setDuration(std::int64_t durationMs);
    void setCurve(Curve curve);

    // The value after the curve, and the linear progress under it.
    double value() const;
    double progress() const;
    double target() const { return m_target; }
    bool isAnimating() const { return m_mode != Mode::idle; }
    bool isRepeating() const { return m_mode == Mode::repeating; }
    std::int64_t durationMs() const { return m_durationMs; }

    // Called on every frame while it moves, and once more with the final value.
    void onValue(std::function<void(double)> callback) { m_onValue = std::move(callback); }
    // Called when a move reaches its target (never for a repeat).
    void onDone(std::function<void()> callback) { m_onDone = std::move(callback); }

private:
    enum class Mode { idle, moving, repeating };

    void start(Mode mode);
    void frame();
    void settle();
    // Hands the current value to the listener; an exception out of it goes to the error handler.
    void notifyValue();
    double progressAt(std::int64_t nowMs) const;

    QPointer<const QObject> m_context;
    std::int64_t m_durationMs;
    Curve m_curve;
    Mode m_mode = Mode::idle;
    double m_from;
    double m_target;
    std::int64_t m_startMs = 0;
    ScopedTimer m_frames;
    std::function<void(double)> m_onValue;
    std::function<void()> m_onDone;
};

}  // namespace toolkit
