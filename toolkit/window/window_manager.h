#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"
#include "toolkit/window/window_host.h"
#include "toolkit/window/window_listener.h"
#include "toolkit/window/window_options.h"

namespace toolkit {

// The app's handle on its own top-level window: geometry, visibility, stacking,
// chrome, full screen, close interception and the window's events. It drives a
// native window attached once that window exists; until then every operation fails
// and `ensureInitialized` waits.
class WindowManager {
public:
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();

    void attach(std::unique_ptr<WindowHost> host);
    bool isAttached() const { return m_host != nullptr; }
    // Completes once a native window is attached.
    [[nodiscard]] Task<void> ensureInitialized();

    void addListener(WindowListener* listener);
    void removeListener(WindowListener* listener);

    // Leaves full screen and maximize, applies the options, then runs `ready`.
    void waitUntilReadyToShow(const WindowOptions& options, const std::function<void()>& ready);

    QSize size() const;
    // Keeps the top-left corner where it is.
    void setSize(const QSize& size);
    QRect bounds() const;
    // `animate` is accepted for callers that ask for it; the window moves at once.
    void setBounds(const QRect& bounds, bool animate = false);
    void setMinimumSize(const QSize& size);
    void setMaximumSize(const QSize& size);
    void center();
    // Places the window against the given edges of the screen's usable area.
    void setAlignment(Qt::Alignment alignment, bool animate = false);

    void show();
    void hide();
    bool isVisible() const;
    void focus();
    void minimize();
    void maximize();
    void unmaximize();
    void restore();
    bool isMaximized() const;
    bool isFullScreen() const;
    void setFullScreen(bool on);

    bool isAlwaysOnTop() const;
    void setAlwaysOnTop(bool on);
    void setAlwaysOnBottom(bool on);
    void setSkipTaskbar(bool skip);
    void setHasShadow(bool on);
    void setOpacity(double opacity);
    void setBackgroundColor(const QColor& color);
    void setTitleBarStyle(TitleBarStyle style);
    void setTitle(const QString& title);
    void startDragging();

    bool isPreventClose() const { return m_preventClose; }
    void setPreventClose(bool on) { m_preventClose = on; }
    // While prevent-close is on this only raises the close event, after the current
    // work; otherwise the window closes.
    void close();

private:
    WindowHost& host() const;
    void deliver(WindowEvent event);

    std::unique_ptr<WindowHost> m_host;
    std::vector<WindowListener*> m_listeners;
    bool m_preventClose = false;
    std::unique_ptr<Completer<void>> m_attached = std::make_unique<Completer<void>>();
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The process-wide window manager.
WindowManager& windowManager();

}  // namespace toolkit
