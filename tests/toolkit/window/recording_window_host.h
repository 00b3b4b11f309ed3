#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/window/window_host.h"

namespace testenv {

// A native window that keeps its state in fields and writes down every change asked
// of it, in order ("show", "setAlwaysOnTop true", "setBounds 10,20 448x252", ...).
// Events are raised by the test with `raise`.
class RecordingWindowHost : public toolkit::WindowHost {
public:
    std::vector<std::string> calls;
    QRect rect{0, 0, 800, 600};
    QRect screen{0, 0, 1920, 1040};
    QSize minSize;
    QSize maxSize;
    bool visible = false;
    bool maximized = false;
    bool fullScreen = false;
    bool onTop = false;
    bool onBottom = false;
    bool skipTaskbar = false;
    bool shadow = true;
    double opacity = 1.0;
    QColor background;
    toolkit::TitleBarStyle titleBar = toolkit::TitleBarStyle::normal;
    QString title;
    bool closed = false;
    // Whether the host raises the events a real window raises for its own changes
    // (resize, move, maximize, full screen).
    bool echoEvents = false;

    // Raises a native event, as the window would.
    void raise(toolkit::WindowEvent event);
    // The user presses the window's close button.
    void pressClose();
    // The calls recorded since the last take, which clears them.
    std::vector<std::string> takeCalls();

    void setEventSink(std::function<void(toolkit::WindowEvent)> sink,
                      std::function<bool()> closeAllowed) override;
    QRect bounds() const override { return rect; }
    void setBounds(const QRect& bounds) override;
    void setMinimumSize(const QSize& size) override;
    void setMaximumSize(const QSize& size) override;
    QRect screenArea() const override { return screen; }
    void show() override;
    void hide() override;
    bool isVisible() const override { return visible; }
    void focus() override;
    void minimize() override;
    void maximize() override;
    void restore() override;
    bool isMaximized() const override { return maximized; }
    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool on) override;
    void close() override;
    bool isAlwaysOnTop() const override { return onTop; }
    void setAlwaysOnTop(bool on) override;
    void setAlwaysOnBottom(bool on) override;
    void setSkipTaskbar(bool skip) override;
    void setHasShadow(bool on) override;
    void setOpacity(double value) override;
    void setBackgroundColor(const QColor& color) override;
    void setTitleBarStyle(toolkit::TitleBarStyle style) override;
    void setTitle(const QString& text) override;
    void startDragging() override;

private:
    void record(std::string call) { calls.push_back(std::move(call)); }
    void echo(toolkit::WindowEvent event);
    void keepWithinLimits();

    std::function<void(toolkit::WindowEvent)> m_sink;
    std::function<bool()> m_closeAllowed;
};

// "x,y wxh", the way the host records rectangles.
std::string describe(const QRect& r);
std::string describe(const QSize& s);

}  // namespace testenv
