/*
 * Stands in for a real window in tests: requests are noted as text through record() and kept as
 * plain state that a test can read. Changes to size, position, maximized or full-screen state are
 * also sent to the event sink, but only while echoEvents is on. State is updated before the event
 * goes out, so a sink that looks back at the host sees the new values. Tests play the user's part
 * with raise() and pressClose(), which do not depend on echoEvents.
 */
#include "tests/toolkit/window/recording_window_host.h"

namespace testenv {

namespace {
std::string onOff(bool on) {
    return on ? "true" : "false";
}
}  // namespace

std::string describe(const QSize& s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// Gives position and size in one string, such as "10,20 800x600".
std::string describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + describe(r.size());
}

void RecordingWindowHost::raise(toolkit::WindowEvent event) {
    if (m_sink) m_sink(event);
}

// Acts as the user's click on the close button. If the closeAllowed callback says no, the window
// stays open and the sink gets a close event instead; with no callback set it closes, and that is
// recorded like a requested close.
void RecordingWindowHost::pressClose() {
    if (m_closeAllowed && !m_closeAllowed()) {
        raise(toolkit::WindowEvent::close);
        return;
    }
    close();
}

std::vector<std::string> RecordingWindowHost::takeCalls() {
    // Returns the calls so far and empties the list, so the next check starts fresh.
    return std::exchange(calls, {});
}

void RecordingWindowHost::echo(toolkit::WindowEvent event) {
    if (echoEvents) raise(event);
}

void RecordingWindowHost::setEventSink(std::function<void(toolkit::WindowEvent)> sink,
                                       std::function<bool()> closeAllowed) {
    m_sink = std::move(sink);
    m_closeAllowed = std::move(closeAllowed);
}

void RecordingWindowHost::setBounds(const QRect& bounds) {
    record("setBounds " + describe(bounds));
    // Both comparisons need the old rect, so they come before it is overwritten. A change of both
    // gives resize and then move; the same bounds again give no event.
    const bool moved = bounds.topLeft() != rect.topLeft();
    const bool resized = bounds.size() != rect.size();
    rect = bounds;
    if (resized) echo(toolkit::WindowEvent::resize);
    if (moved) echo(toolkit::WindowEvent::move);
}

void RecordingWindowHost::setMinimumSize(const QSize& size) {
    record("setMinimumSize " + describe(size));
    minSize = size;
    keepWithinLimits();
}

void RecordingWindowHost::setMaximumSize(const QSize& size) {
    record("setMaximumSize " + describe(size));
    maxSize = size;
    keepWithinLimits();
}

void RecordingWindowHost::keepWithinLimits() {
    // As a real window: new limits resize it at once, and it says so.
    QSize within = rect.size();
    // An invalid size, which is what a default QSize is, means no limit. The maximum is applied
    // last, so it wins if the two conflict. With a minimum of 800x600, a 640x480 window becomes
    // 800x600 and keeps its top left corner.
    if (minSize.isValid()) within = within.expandedTo(minSize);
    if (maxSize.isValid()) within = within.boundedTo(maxSize);
    // Limits that the window already meets raise no event.
    if (within == rect.size()) return;
    rect.setSize(within);
    echo(toolkit::WindowEvent::resize);
}

void RecordingWindowHost::show() {
    record("show");
    visible = true;
}

void RecordingWindowHost::hide() {
    record("hide");
    visible = false;
}

void RecordingWindowHost::focus() {
    record("focus");
}

void RecordingWindowHost::minimize() {
    record("minimize");
}

void RecordingWindowHost::maximize() {
    record("maximize");
    // A repeated request is still recorded, but it changes nothing and so raises no event.
    // restore() and setFullScreen() work the same way.
    if (maximized) return;
    maximized = true;
    echo(toolkit::WindowEvent::maximize);
}

void RecordingWindowHost::restore() {
    record("restore");
    if (!maximized) return;
    maximized = false;
    echo(toolkit::WindowEvent::unmaximize);
}

void RecordingWindowHost::setFullScreen(bool on) {
    record("setFullScreen " + onOff(on));
    if (fullScreen == on) return;
    fullScreen = on;
    echo(on ? toolkit::WindowEvent::enterFullScreen : toolkit::WindowEvent::leaveFullScreen);
}

void RecordingWindowHost::close() {
    record("close");
    // Closing also hides the window, and no event is raised for it.
    closed = true;
    visible = false;
}

void RecordingWindowHost::setAlwaysOnTop(bool on) {
    record("setAlwaysOnTop " + onOff(on));
    onTop = on;
}

void RecordingWindowHost::setAlwaysOnBottom(bool on) {
    record("setAlwaysOnBottom " + onOff(on));
    onBottom = on;
}

void RecordingWindowHost::setSkipTaskbar(bool skip) {
    record("setSkipTaskbar " + onOff(skip));
    skipTaskbar = skip;
}

void RecordingWindowHost::setHasShadow(bool on) {
    record("setHasShadow " + onOff(on));
    shadow = on;
}

void RecordingWindowHost::setOpacity(double value) {
    // The text keeps three characters and is cut, not rounded: 0.85 becomes "0.850000" and is
    // recorded as "0.8". The field keeps the full value.
    record("setOpacity " + std::to_string(value).substr(0, 3));
    opacity = value;
}

void RecordingWindowHost::setBackgroundColor(const QColor& color) {
    // The alpha comes first in this format, so opaque red reads "#ffff0000".
    record("setBackgroundColor " + color.name(QColor::HexArgb).toStdString());
    background = color;
}

void RecordingWindowHost::setTitleBarStyle(toolkit::TitleBarStyle style) {
    record(std::string("setTitleBarStyle ") +
           (style == toolkit::TitleBarStyle::hidden ? "hidden" : "normal"));
    titleBar = style;
}

void RecordingWindowHost::setTitle(const QString& text) {
    record("setTitle " + text.toStdString());
    title = text;
}

void RecordingWindowHost::startDragging() {
    record("startDragging");
}

}  // namespace testenv
