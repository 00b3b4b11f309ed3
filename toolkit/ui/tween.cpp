#include "toolkit/ui/tween.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/error_handler.h"

namespace toolkit {

Tween::Tween(const QObject* context, std::int64_t durationMs, Curve curve, double value)
    : m_context(context),
      m_durationMs(std::max<std::int64_t>(durationMs, 1)),
      m_curve(curve ? curve : curves::linear),
      m_from(std::clamp(value, 0.0, 1.0)),
      m_target(m_from) {}

Tween::~Tween() = default;

double Tween::progressAt(std::int64_t nowMs) const {
    const double elapsed = static_cast<double>(nowMs - m_startMs) / static_cast<double>(m_durationMs);
    switch (m_mode) {
        case Mode::idle:
            return m_from;
        case Mode::moving:
            if (m_target >= m_from) return std::min(m_target, m_from + elapsed);
            return std::max(m_target, m_from - elapsed);
        case Mode::repeating:
            return std::fmod(m_from + elapsed, 1.0);
    }
    return m_from;
}

double Tween::progress() const {
    return progressAt(Clock::nowMs());
}

double Tween::value() const {
    return m_curve(progress());
}

void Tween::animateTo(double target) {
    target = std::clamp(target, 0.0, 1.0);
    m_from = progress();
    m_target = target;
    if (m_from == target) {
        // Already there: nothing moves, but whoever asked still hears the end.
        const bool wasMoving = m_mode != Mode::idle;
        m_mode = Mode::idle;
        m_frames.cancel();
        if (wasMoving) notifyValue();
        return;
    }
    start(Mode::moving);
}

void Tween::repeat() {
    m_from = progress();
    if (m_from >= 1.0) m_from = 0.0;
    start(Mode::repeating);
}

void Tween::jumpTo(double value) {
    m_mode = Mode::idle;
    m_frames.cancel();
    m_from = m_target = std::clamp(value, 0.0, 1.0);
    notifyValue();
}

void Tween::stop() {
    m_from = m_target = progress();
    m_mode = Mode::idle;
    m_frames.cancel();
}

void Tween::setDuration(std::int64_t durationMs) {
    // Keep the current progress: the rest of the way goes at the new speed.
    const double now = progress();
    m_durationMs = std::max<std::int64_t>(durationMs, 1);
    if (m_mode == Mode::idle) return;
    m_from = now;
    m_startMs = Clock::nowMs();
}

void Tween::setCurve(Curve curve) {
    m_curve = curve ? curve : curves::linear;
}

void Tween::start(Mode mode) {
    m_mode = mode;
    m_startMs = Clock::nowMs();
    if (m_frames.isActive()) return;
    // Without a live context the frames could outlive their widget: the value still
    // follows the clock when read, only the callbacks stop.
    if (!m_context) return;
    m_frames = Timer::periodic(kFrameMs, m_context.data(), [this] { frame(); });
}

void Tween::frame() {
    if (m_mode == Mode::moving && progress() == m_target) {
        settle();
        return;
    }
    notifyValue();
}

void Tween::notifyValue() {
    if (m_onValue) guardedCall("while running a tween", [this] { m_onValue(value()); });
}

void Tween::settle() {
    m_from = m_target;
    m_mode = Mode::idle;
    m_frames.cancel();
    // Callbacks last: either may start the tween again or drop its owner.
    auto onDone = m_onDone;
    notifyValue();
    if (onDone) guardedCall("while running a tween", onDone);
}

}  // namespace toolkit
