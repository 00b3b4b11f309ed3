#include "pelk_video_paly/utils/window_service.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>
#include <algorithm>
#include <stdexcept>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/biz/common/ui_state.h"
#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/startup.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/close_effects.h"
#include "pelk_video_paly/store/effects/playback_hooks.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/utils/launch_number.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/singletons.h"
#include "toolkit/texture/shared_gl.h"
#include "toolkit/time/clock.h"
#include "toolkit/window/window_manager.h"

namespace pelk {
namespace {

Q_LOGGING_CATEGORY(lcWindowClose, "pelk.window.close")

constexpr std::int64_t kFocusGuardMs = 500;
const QSize kMaxWindowSize(4096, 2160);

// A size launch argument, at most `limit`; the window cannot be set up without it.
int sizeArgument(const std::string& key, int limit) {
    const auto value = launchSize(key, limit);
    if (!value)
        throw std::invalid_argument("launch argument \"" + key + "\" is missing or not a finite number");
    return *value;
}

// Linux takes the Windows behaviour: the window shows and focuses itself.
bool setsUpItsOwnWindow() {
    return toolkit::isMacOS() || toolkit::isWindows() || toolkit::isLinux();
}

toolkit::WindowManager& nativeWindow() {
    return toolkit::windowManager();
}

// Pauses and destroys a prepared engine player; a failure here must not keep the
// window from closing.
toolkit::Task<void> closePlayer() {
    try {
        auto& hooks = playbackHooks();
        if (!hooks.isPlayerPrepared()) co_return;
        hooks.pausePlayer();
        co_await hooks.destroyPlayer();
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        qCWarning(lcWindowClose) << "closing the player failed:"
                                 << toolkit::describeException(std::current_exception()).c_str();
    }
}

// The last way out of a close path that failed: an invisible window that can no longer
// be closed must never stay behind.
void closeAnyway(const std::exception_ptr& failure) {
    toolkit::reportUncaught(failure);
    try {
        nativeWindow().setPreventClose(false);
        nativeWindow().close();
    } catch (...) {
        qCWarning(lcWindowClose) << "the native window refused to close";
    }
    windowService().endProcessSoon();
}

void sendPlayerEvent(const std::string& name) {
    bridge4app().onPlayerEvent(name, Bridge4app::getVideoParams(store().state().video));
}

}  // namespace

WindowService::WindowService() : endProcess([] { QCoreApplication::quit(); }) {
    const bool video = args().get("action") == std::optional<std::string>("video");
    closeEventName = video ? "ON_FLUTTER_WINDOW_VIDEO_CLOSE" : "ON_FLUTTER_WINDOW_AUDIO_CLOSE";
    showEventName = video ? "ON_FLUTTER_WINDOW_VIDEO_SHOW" : "ON_FLUTTER_WINDOW_AUDIO_SHOW";
}

WindowService::~WindowService() {
    if (m_listening && toolkit::Singleton<toolkit::WindowManager>::exists())
        nativeWindow().removeListener(this);
}

toolkit::Task<void> WindowService::initialize() {
    const int screenW = sizeArgument("screenW", kMaxScreenSide);
    const int screenH = sizeArgument("screenH", kMaxScreenSide);
    // Never larger than the screen it opens on.
    windowSize = QSize(sizeArgument("width", screenW), sizeArgument("height", screenH));
    screenSize = QSize(screenW, screenH);

    co_await nativeWindow().ensureInitialized();
    nativeWindow().addListener(this);
    m_listening = true;

    const bool skipTaskbar = electronChannel().isAudio() && electronChannel().audioMode() == "simple";
    toolkit::WindowOptions options;
    options.size = windowSize;
    options.center = true;
    options.backgroundColor = QColor(Qt::transparent);
    options.skipTaskbar = skipTaskbar;
    if (!toolkit::isMacOS()) options.titleBarStyle = toolkit::TitleBarStyle::hidden;
    // The window is ready to show only after the current work, as a native window
    // answers later.
    nativeWindow().waitUntilReadyToShow(options, [this, skipTaskbar] {
        toolkit::post([this, skipTaskbar] { toolkit::detach(onReadyToShow(skipTaskbar)); });
    });
    nativeWindow().setPreventClose(true);
}

toolkit::Task<void> WindowService::onReadyToShow(bool skipTaskbar) {
    if (setsUpItsOwnWindow()) {
        auto& window = nativeWindow();
        window.setMinimumSize(electronChannel().isAudio() ? windowSize : curSizeConfig().minSize);
        if (skipTaskbar) {
            // The simple audio window plays without ever being seen; showing it once
            // lets the system create it.
            window.setSkipTaskbar(true);
            window.setHasShadow(false);
            window.setOpacity(0);
            window.setAlwaysOnBottom(true);
            window.show();
            window.focus();
            window.hide();
        } else {
            window.show();
            window.focus();
        }
    }
    Bridge::instance().broadcast(showEventName);
    startup().windowShown();
    // What OpenGL runs on here is found out once the window is up: making the first
    // context takes longer than showing the window on a software rasterizer. The first
    // player waits for it if it is asked for sooner.
    toolkit::post([] { toolkit::probeGl(); });
    co_return;
}

toolkit::Task<void> WindowService::show() {
    auto& window = nativeWindow();
    window.setSkipTaskbar(false);
    window.setHasShadow(true);
    window.setOpacity(1.0);
    if (!toolkit::isMacOS()) window.setAlwaysOnBottom(false);
    window.restore();
    window.show();
    window.focus();
    co_return;
}

toolkit::Task<void> WindowService::close() {
    auto& window = nativeWindow();
    const bool intercepted = window.isPreventClose() && m_listening;
    if (!intercepted) {
        window.close();
        co_return;
    }
    if (!m_nativeClosed) m_nativeClosed = std::make_unique<toolkit::Completer<void>>();
    auto handled = m_nativeClosed->future();
    window.close();
    co_await std::move(handled);
}

toolkit::Task<void> WindowService::manualClose() {
    std::exception_ptr failure;
    try {
        co_await runManualClose();
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        failure = std::current_exception();
    }
    if (!failure) co_return;
    closeAnyway(failure);
    std::rethrow_exception(failure);
}

toolkit::Task<void> WindowService::runManualClose() {
    co_await store().dispatch(handleBeforeClose());
    auto& window = nativeWindow();
    window.hide();
    window.setSkipTaskbar(true);
    window.setHasShadow(false);
    window.setOpacity(0);
    co_await closePlayer();
    if (!toolkit::isMacOS()) window.setAlwaysOnBottom(true);
    co_await store().dispatch(cleanCacheAndClose());
}

void WindowService::onWindowClose() {
    toolkit::detach(handleWindowClose());
}

toolkit::Task<void> WindowService::handleWindowClose() {
    // Off: the window is closing natively, and this is the event that follows.
    if (!nativeWindow().isPreventClose()) {
        if (auto closed = std::move(m_nativeClosed)) closed->complete();
        co_return;
    }
    if (m_nativeClosing) co_return;
    m_nativeClosing = true;
    std::exception_ptr failure;
    try {
        co_await closePlayer();
        Bridge::instance().broadcast(closeEventName);
        UiState::onWindowClose();
        toskReport().closeWinReport();
        auto& window = nativeWindow();
        if (toolkit::isMacOS()) {
            window.setSkipTaskbar(false);
        } else {
            window.hide();
            window.setSkipTaskbar(true);
        }
        window.setPreventClose(false);
        window.close();
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        failure = std::current_exception();
    }
    m_nativeClosing = false;
    if (auto closed = std::move(m_nativeClosed)) {
        if (failure) {
            closed->completeError(failure);
        } else {
            closed->complete();
        }
    }
    if (failure) {
        closeAnyway(failure);
    } else {
        endProcessSoon();
    }
}

void WindowService::endProcessSoon() {
    // A moment later, so that what the close has started (the answer to the shell's
    // request) is on its way first.
    m_endTimer = toolkit::Timer::singleShot(kEndGraceMs, [end = endProcess] {
        if (end) end();
    });
}

const WindowSizeConfig& WindowService::curSizeConfig() const {
    switch (store().state().window.style) {
        case WindowStyle::pip:
            return pipConfig;
        case WindowStyle::panel:
            return panelConfig;
        case WindowStyle::normal:
            break;
    }
    return normalConfig;
}

toolkit::Task<void> WindowService::setSize(int width, int height) {
    nativeWindow().setSize(QSize(width, height));
    windowSize = nativeWindow().size();
    co_return;
}

toolkit::Task<void> WindowService::adaptMinSize() {
    if (nativeWindow().isFullScreen()) co_return;
    nativeWindow().setMinimumSize(curSizeConfig().minSize);
}

toolkit::Task<bool> WindowService::isFullScreen() {
    co_return nativeWindow().isFullScreen();
}

toolkit::Task<bool> WindowService::isPinTop() {
    co_return nativeWindow().isAlwaysOnTop();
}

toolkit::Task<void> WindowService::pinTop(bool value) {
    lastPinTop = value;
    nativeWindow().setAlwaysOnTop(value);
    co_return;
}

toolkit::Task<void> WindowService::maximize(bool value) {
    isClickMaximize = true;
    if (value) {
        nativeWindow().maximize();
    } else {
        nativeWindow().restore();
    }
    toolkit::detach(notifySizeObservers());
    co_return;
}

toolkit::Task<void> WindowService::minimize() {
    nativeWindow().minimize();
    co_return;
}

toolkit::Task<void> WindowService::startDragging() {
    nativeWindow().startDragging();
    co_return;
}

toolkit::Task<void> WindowService::setTitle(const std::string& title) {
    nativeWindow().setTitle(QString::fromStdString(title));
    co_return;
}

toolkit::Task<void> WindowService::enterPip() {
    auto& window = nativeWindow();
    const bool wasFullScreen = window.isFullScreen();
    recordPipBounds();
    isPip = true;
    const int width = pipWidth > 0 ? static_cast<int>(pipWidth) : pipConfig.defSize.width();
    const int height = pipHeight > 0 ? static_cast<int>(pipHeight) : pipConfig.defSize.height();
    // Whether a small window was placed before is settled now: leaving full screen and the
    // new limits resize the window at once, and the window's resize records the bounds of
    // the still large window as the small window's, which would keep it where it was.
    const bool placedBefore = pipLeft != -1.0 && pipTop != -1.0;
    const QPoint lastPlace(static_cast<int>(pipLeft), static_cast<int>(pipTop));
    if (wasFullScreen) window.setFullScreen(false);
    // The limits first: under the normal style's minimum a real window would not shrink
    // to the small size.
    window.setMinimumSize(pipConfig.minSize);
    window.setMaximumSize(*pipConfig.maxSize);
    if (placedBefore) {
        window.setBounds(QRect(lastPlace, QSize(width, height)), true);
    } else {
        window.setSize(QSize(width, height));
        window.setAlignment(Qt::AlignBottom | Qt::AlignRight, true);
    }
    window.setAlwaysOnTop(true);
    co_return;
}

toolkit::Task<void> WindowService::exitPip() {
    auto& window = nativeWindow();
    isPip = false;
    window.setAlwaysOnTop(lastPinTop);
    // The caller has put the style back by now, so this is the style's configuration.
    const auto& config = curSizeConfig();
    window.setMinimumSize(config.minSize);
    window.setMaximumSize(kMaxWindowSize);
    window.setSize(config.defSize);
    window.center();
    toolkit::detach(notifySizeObservers());
    co_return;
}

toolkit::Task<void> WindowService::toggleFullScreen(bool keepMode) {
    auto& window = nativeWindow();
    const bool wasOnTop = window.isAlwaysOnTop();
    if (wasOnTop) window.setAlwaysOnTop(false);
    const bool wasFullScreen = window.isFullScreen();
    if (wasFullScreen) {
        playbackHooks().exitPlayerFullScreen();
    } else {
        playbackHooks().enterPlayerFullScreen(keepMode);
    }
    window.setFullScreen(!wasFullScreen);
    onFullScreenChanged(!wasFullScreen);
    if (wasOnTop) window.setAlwaysOnTop(true);
    co_return;
}

toolkit::Task<void> WindowService::leaveFullScreen() {
    auto& window = nativeWindow();
    if (window.isFullScreen()) window.setFullScreen(false);
    playbackHooks().exitPlayerFullScreen();
    onFullScreenChanged(false);
    co_return;
}

toolkit::Task<void> WindowService::cancelPin() {
    const bool pinned = co_await isPinTop();
    if (!pinned) co_return;
    needRePin = true;
    co_await pinTop(false);
}

void WindowService::adpateVideoFrameSize(int /*width*/, int /*height*/) {
    toolkit::detach(notifySizeObservers());
    recordPipBounds();
}

bool WindowService::isJustChangeFocus() const {
    return toolkit::Clock::nowMs() - lastFocusTime < kFocusGuardMs;
}

void WindowService::addObserver(WindowEventObserver* observer) {
    m_observers.push_back(observer);
}

void WindowService::removeObserver(WindowEventObserver* observer) {
    std::erase(m_observers, observer);
}

toolkit::Task<void> WindowService::notifySizeObservers() {
    windowSize = nativeWindow().size();
    // An observer that adds or removes itself meanwhile does not change this pass.
    const auto observers = m_observers;
    const QSize size = windowSize;
    for (auto* observer : observers) observer->onWindowResized(isPip, size);
    co_return;
}

void WindowService::recordPipBounds() {
    if (!isPip) return;
    const QRect bounds = nativeWindow().bounds();
    pipLeft = bounds.left();
    pipTop = bounds.top();
    pipWidth = bounds.width();
    pipHeight = bounds.height();
}

void WindowService::onWindowFocus() {
    toolkit::detach(onFocus());
}

toolkit::Task<void> WindowService::onFocus() {
    lastFocusTime = toolkit::Clock::nowMs();
    if (needRePin) {
        co_await pinTop(true);
        needRePin = false;
    }
    Bridge::instance().broadcast("ON_FLUTTER_WINDOW_FOCUS");
}

void WindowService::onWindowBlur() {
    Bridge::instance().broadcast("ON_FLUTTER_WINDOW_BLUR");
}

void WindowService::onWindowMaximize() {
    onMaximizeChanged(true);
}

void WindowService::onWindowUnmaximize() {
    onMaximizeChanged(false);
}

void WindowService::onMaximizeChanged(bool maximized) {
    // The full-screen switch passes through maximize states of its own.
    if (nativeWindow().isFullScreen()) return;
    toolkit::detach(store().dispatch(updateWindowState({.isMaximize = maximized})));
    sendPlayerEvent(maximized ? "onWindowMaximize" : "onWindowUnmaximize");
    bridge4app().click("maximize", {{"c", "function"},
                                    {"d", "maximize"},
                                    {"action", maximized ? "max" : "restore"},
                                    {"trigger", isClickMaximize ? "click" : "drag"}});
    isClickMaximize = false;
    toolkit::detach(notifySizeObservers());
}

void WindowService::onWindowMove() {
    recordPipBounds();
}

void WindowService::onWindowResize() {
    toolkit::detach(notifySizeObservers());
    recordPipBounds();
}

void WindowService::onWindowEnterFullScreen() {
    onFullScreenChanged(true);
}

void WindowService::onWindowLeaveFullScreen() {
    onFullScreenChanged(false);
}

void WindowService::onFullScreenChanged(bool fullScreen) {
    bridge4app().baseParams({{"v_mode", fullScreen ? "fullscreeen" : "page"}});
    sendPlayerEvent(fullScreen ? "onEnterFullScreen" : "onExitFullScreen");
    store().dispatch(UpdateFullScreenAction{.isFullScreen = fullScreen});
    toolkit::detach(notifySizeObservers());
}

WindowService& windowService() {
    return toolkit::Singleton<WindowService>::instance();
}

}  // namespace pelk
