/*
 * Drives one native window through its WindowHost and passes the host's events on to the
 * registered listeners. attach takes over the host, wires its event sink to deliver and releases
 * whoever awaits ensureInitialized. The window operations reach the native window through host(),
 * which throws std::logic_error while none is attached. A close event can come from the host's
 * sink or from close() while prevent-close is on, and both end in deliver.
 */
#include "toolkit/window/window_manager.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"

namespace toolkit {

// A close event posted by close() may still be queued at this point. It holds its own share of the
// flag, so it later reads false and leaves the destroyed manager alone.
WindowManager::~WindowManager() {
    *m_alive = false;
}

void WindowManager::attach(std::unique_ptr<WindowHost> host) {
    m_host = std::move(host);
    // The second callback tells the host whether it may close. It reads m_preventClose when asked,
    // so setPreventClose takes effect without wiring the host again. The sink is in place before
    // the waiters are released.
    m_host->setEventSink([this](WindowEvent event) { deliver(event); }, [this] { return !m_preventClose; });
    m_attached->complete();
}

Task<void> WindowManager::ensureInitialized() {
    if (m_host) co_return;
    auto attached = m_attached->future();
    co_await std::move(attached);
}

void WindowManager::addListener(WindowListener* listener) {
    // A listener added twice is still told once per event. The pointers are not owned, so a
    // listener must be removed before it is destroyed.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
        m_listeners.push_back(listener);
    }
}

void WindowManager::removeListener(WindowListener* listener) {
    std::erase(m_listeners, listener);
}

WindowHost& WindowManager::host() const {
    if (!m_host) throw std::logic_error("no native window attached");
    return *m_host;
}

void WindowManager::deliver(WindowEvent event) {
    // A listener may add or remove listeners while it is told.
    const auto listeners = m_listeners;
    for (auto* l : listeners) {
        // The copy keeps the loop steady while the live list changes. This second look skips a
        // listener that an earlier one removed during the same event, since it may be gone
        // already; one added meanwhile is not told of this event.
        if (std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end()) continue;
        switch (event) {
            case WindowEvent::focus:
                l->onWindowFocus();
                break;
            case WindowEvent::blur:
                l->onWindowBlur();
                break;
            case WindowEvent::resize:
                l->onWindowResize();
                break;
            case WindowEvent::move:
                l->onWindowMove();
                break;
            case WindowEvent::maximize:
                l->onWindowMaximize();
                break;
            case WindowEvent::unmaximize:
                l->onWindowUnmaximize();
                break;
            case WindowEvent::enterFullScreen:
                l->onWindowEnterFullScreen();
                break;
            case WindowEvent::leaveFullScreen:
                l->onWindowLeaveFullScreen();
                break;
            case WindowEvent::close:
                l->onWindowClose();
                break;
        }
    }
}

void WindowManager::waitUntilReadyToShow(const WindowOptions& options, const std::function<void()>& ready) {
    auto& h = host();
    if (h.isFullScreen()) h.setFullScreen(false);
    if (h.isMaximized()) h.restore();
    if (options.size) setSize(*options.size);
    // Centering reads the current bounds, so it must follow the resize. On a 1920 wide area an 800
    // wide window centers at x 560; growing it to 1000 afterwards would keep 560, while the
    // centered place is 460.
    if (options.center) center();
    if (options.backgroundColor) h.setBackgroundColor(*options.backgroundColor);
    if (options.skipTaskbar) h.setSkipTaskbar(*options.skipTaskbar);
    if (options.titleBarStyle) h.setTitleBarStyle(*options.titleBarStyle);
    if (ready) ready();
}

QSize WindowManager::size() const {
    return host().bounds().size();
}

void WindowManager::setSize(const QSize& size) {
    auto& h = host();
    h.setBounds(QRect(h.bounds().topLeft(), size));
}

QRect WindowManager::bounds() const {
    return host().bounds();
}

void WindowManager::setBounds(const QRect& bounds, bool /*animate*/) {
    host().setBounds(bounds);
}

void WindowManager::setMinimumSize(const QSize& size) {
    host().setMinimumSize(size);
}

void WindowManager::setMaximumSize(const QSize& size) {
    host().setMaximumSize(size);
}

void WindowManager::center() {
    setAlignment(Qt::AlignCenter);
}

void WindowManager::setAlignment(Qt::Alignment alignment, bool /*animate*/) {
    auto& h = host();
    const QRect area = h.screenArea();
    QRect r = h.bounds();
    // Each axis takes the first matching flag, left before right before center and top before
    // bottom before center. An axis without a flag keeps its position.
    if (alignment & Qt::AlignLeft) {
        r.moveLeft(area.left());
    } else if (alignment & Qt::AlignRight) {
        r.moveRight(area.right());
    } else if (alignment & Qt::AlignHCenter) {
        // A window wider than the area gets a negative offset and overhangs both sides equally:
        // 1000 minus 1200, halved, is -100.
        r.moveLeft(area.left() + (area.width() - r.width()) / 2);
    }
    if (alignment & Qt::AlignTop) {
        r.moveTop(area.top());
    } else if (alignment & Qt::AlignBottom) {
        r.moveBottom(area.bottom());
    } else if (alignment & Qt::AlignVCenter) {
        r.moveTop(area.top() + (area.height() - r.height()) / 2);
    }
    h.setBounds(r);
}

void WindowManager::show() {
    host().show();
}
void WindowManager::hide() {
    host().hide();
}
bool WindowManager::isVisible() const {
    return host().isVisible();
}
void WindowManager::focus() {
    host().focus();
}
void WindowManager::minimize() {
    host().minimize();
}
void WindowManager::maximize() {
    host().maximize();
}
void WindowManager::unmaximize() {
    if (host().isMaximized()) host().restore();
}
void WindowManager::restore() {
    host().restore();
}
bool WindowManager::isMaximized() const {
    return host().isMaximized();
}
bool WindowManager::isFullScreen() const {
    return host().isFullScreen();
}
void WindowManager::setFullScreen(bool on) {
    host().setFullScreen(on);
}
bool WindowManager::isAlwaysOnTop() const {
    return host().isAlwaysOnTop();
}
void WindowManager::setAlwaysOnTop(bool on) {
    host().setAlwaysOnTop(on);
}
void WindowManager::setAlwaysOnBottom(bool on) {
    host().setAlwaysOnBottom(on);
}
void WindowManager::setSkipTaskbar(bool skip) {
    host().setSkipTaskbar(skip);
}
void WindowManager::setHasShadow(bool on) {
    host().setHasShadow(on);
}
void WindowManager::setOpacity(double opacity) {
    host().setOpacity(opacity);
}
void WindowManager::setBackgroundColor(const QColor& color) {
    host().setBackgroundColor(color);
}
void WindowManager::setTitleBarStyle(TitleBarStyle style) {
    host().setTitleBarStyle(style);
}
void WindowManager::setTitle(const QString& title) {
    host().setTitle(title);
}
void WindowManager::startDragging() {
    host().startDragging();
}

void WindowManager::close() {
    // Fetched before the check, so closing without an attached window throws even while
    // prevent-close is on.
    auto& h = host();
    if (!m_preventClose) {
        h.close();
        return;
    }
    // Raised later, as the native close button would: the caller's work finishes first.
    post([this, alive = m_alive] {
        if (*alive) deliver(WindowEvent::close);
    });
}

WindowManager& windowManager() {
    return Singleton<WindowManager>::instance();
}

}  // namespace toolkit
