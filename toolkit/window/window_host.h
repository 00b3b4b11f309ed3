#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <functional>

#include "toolkit/window/title_bar_style.h"
#include "toolkit/window/window_event.h"

namespace toolkit {

// The native top-level window the window manager drives. The real one wraps a
// widget; tests use one that records what it was asked to do.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // Where the window's events go. A close request is raised here and, while
    // `closeAllowed` answers false, the window stays open.
    virtual void setEventSink(std::function<void(WindowEvent)> sink, std::function<bool()> closeAllowed) = 0;

    virtual QRect bounds() const = 0;
    virtual void setBounds(const QRect& bounds) = 0;
    virtual void setMinimumSize(const QSize& size) = 0;
    virtual void setMaximumSize(const QSize& size) = 0;
    // The usable area of the screen the window is on.
    virtual QRect screenArea() const = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual void focus() = 0;
    virtual void minimize() = 0;
    virtual void maximize() = 0;
    // Back to a normal window from maximized or minimized.
    virtual void restore() = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual void close() = 0;

    virtual bool isAlwaysOnTop() const = 0;
    virtual void setAlwaysOnTop(bool on) = 0;
    virtual void setAlwaysOnBottom(bool on) = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    virtual void setHasShadow(bool on) = 0;
    virtual void setOpacity(double opacity) = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
    virtual void setTitleBarStyle(TitleBarStyle style) = 0;
    virtual void setTitle(const QString& title) = 0;
    // Moves the window with the pointer from the press in progress.
    virtual void startDragging() = 0;
};

}  // namespace toolkit
