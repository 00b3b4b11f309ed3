#pragma once

#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/utils/window_event_observer.h"
#include "pelk_video_paly/utils/window_size_config.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"
#include "toolkit/time/clock.h"
#include "toolkit/window/window_listener.h"

namespace pelk {

// The player window's only access to its native window: set-up from the launch
// arguments, a size configuration per window style, picture-in-picture, full screen,
// pinning, and the window's events turned into store updates, shell broadcasts and
// statistics.
class WindowService : public toolkit::WindowListener {
public:
    WindowService();
    ~WindowService() override;
    WindowService(const WindowService&) = delete;
    WindowService& operator=(const WindowService&) = delete;

    WindowSizeConfig normalConfig{{1200, 678}, {640, 360}, std::nullopt};
    WindowSizeConfig pipConfig{{448, 252}, {256, 120}, QSize(880, 495)};
    WindowSizeConfig panelConfig{{1200, 678}, {1200, 678}, std::nullopt};
    QSize screenSize;
    // The launch size until the first size change is read back from the window.
    QSize windowSize;
    bool isPip = false;
    // -1 means no picture-in-picture position recorded yet; a size of 0 or less, none.
    double pipLeft = -1.0;
    double pipTop = -1.0;
    double pipWidth = -1.0;
    double pipHeight = -1.0;
    bool lastPinTop = false;
    bool isClickMaximize = false;
    std::int64_t lastFocusTime = 0;
    bool needRePin = false;
    std::string closeEventName;
    std::string showEventName;
    // Ends the process once the window has closed: closing a hidden window does not end
    // the application by itself. Tests put a recorder here.
    std::function<void()> endProcess;

    // Sets the window up from the launch arguments; fails when a size argument is
    // missing or not a number.
    [[nodiscard]] toolkit::Task<void> initialize();
    // Brings a hidden window back for a new media.
    [[nodiscard]] toolkit::Task<void> show();
    // Asks the native window to close. While prevent-close is on the window stays and
    // raises its close event instead, which runs `onWindowClose`; this then completes
    // once that has run.
    [[nodiscard]] toolkit::Task<void> close();
    // The close on request: note panel, window out of sight, player, cache, close.
    // Whatever fails on the way, the window still closes and the failure is rethrown.
    [[nodiscard]] toolkit::Task<void> manualClose();

    const WindowSizeConfig& curSizeConfig() const;
    int width() const { return windowSize.width(); }
    int height() const { return windowSize.height(); }
    [[nodiscard]] toolkit::Task<void> setSize(int width, int height);
    [[nodiscard]] toolkit::Task<void> adaptMinSize();
    [[nodiscard]] toolkit::Task<bool> isFullScreen();
    [[nodiscard]] toolkit::Task<bool> isPinTop();
    [[nodiscard]] toolkit::Task<void> pinTop(bool value);
    [[nodiscard]] toolkit::Task<void> maximize(bool value);
    [[nodiscard]] toolkit::Task<void> minimize();
    [[nodiscard]] toolkit::Task<void> startDragging();
    [[nodiscard]] toolkit::Task<void> setTitle(const std::string& title);
    [[nodiscard]] toolkit::Task<void> enterPip();
    [[nodiscard]] toolkit::Task<void> exitPip();
    [[nodiscard]] toolkit::Task<void> toggleFullScreen(bool keepMode = false);
    // Full screen off for the window, the engine player and the store together, also
    // when the window has already left it (entering picture-in-picture does so).
    [[nodiscard]] toolkit::Task<void> leaveFullScreen();
    // Before the shell's main window comes forward: a window pinned on top gives up the
    // pin until it next gains focus, or it would stay in front of the main window.
    [[nodiscard]] toolkit::Task<void> cancelPin();
    // The engine reported the video's frame size.
    void adpateVideoFrameSize(int width, int height);
    // The click that focused the window must not also pause or play.
    bool isJustChangeFocus() const;

    void addObserver(WindowEventObserver* observer);
    void removeObserver(WindowEventObserver* observer);

    void onWindowFocus() override;
    void onWindowBlur() override;
    void onWindowMaximize() override;
    void onWindowUnmaximize() override;
    void onWindowMove() override;
    void onWindowResize() override;
    void onWindowEnterFullScreen() override;
    void onWindowLeaveFullScreen() override;
    // The native close event, raised while prevent-close is on.
    void onWindowClose() override;
    // Runs `endProcess` a moment later.
    void endProcessSoon();
    static constexpr std::int64_t kEndGraceMs = 200;

private:
    [[nodiscard]] toolkit::Task<void> onReadyToShow(bool skipTaskbar);
    [[nodiscard]] toolkit::Task<void> onFocus();
    [[nodiscard]] toolkit::Task<void> runManualClose();
    [[nodiscard]] toolkit::Task<void> handleWindowClose();
    [[nodiscard]] toolkit::Task<void> notifySizeObservers();
    void recordPipBounds();
    void onMaximizeChanged(bool maximized);
    void onFullScreenChanged(bool fullScreen);

    std::vector<WindowEventObserver*> m_observers;
    bool m_listening = false;
    // A native close is running; a second close event meanwhile does nothing.
    bool m_nativeClosing = false;
    // Completed when the close event raised by `close` has been handled.
    std::unique_ptr<toolkit::Completer<void>> m_nativeClosed;
    toolkit::ScopedTimer m_endTimer;
};

WindowService& windowService();

}  // namespace pelk
