/*
 * Turns repeated enable and disable calls into a single inhibition held over D-Bus. WakeLock
 * filters out repeats and passes real changes to its backend. The default backend asks the screen
 * saver service asynchronously and keeps the cookie from the answer, which it needs for the
 * release. Since a release can come before that answer, the backend tracks what is wanted apart
 * from what it holds and settles the difference when the reply arrives.
 */
#include "toolkit/wakelock/wake_lock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <optional>

#include "toolkit/core/singletons.h"

Q_LOGGING_CATEGORY(lcWakeLock, "pelk.wakelock")

namespace toolkit {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";

// Has to be owned by a shared_ptr, as screenSaverInhibition() does: otherwise weak_from_this() is
// empty and the reply handler returns before storing the cookie.
class ScreenSaverInhibition : public WakeLockBackend,
                              public std::enable_shared_from_this<ScreenSaverInhibition> {
public:
    void inhibit() override {
        m_wanted = true;
        // A second request during the first would bring a second cookie that overwrites the first.
        // For inhibit, uninhibit, inhibit before the answer, the one pending request is enough,
        // because m_wanted is true again when it arrives.
        if (m_cookie || m_asking || !connected()) return;
        m_asking = true;
        auto message = QDBusMessage::createMethodCall(kService, kPath, kService, "Inhibit");
        message << QStringLiteral("pelk_player") << QStringLiteral("playing a video");
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message));
        std::weak_ptr<ScreenSaverInhibition> self = weak_from_this();
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [self](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<uint> reply = *w;
            const auto me = self.lock();
            if (!me) return;
            // Cleared before the error check, so a later inhibit() can ask again after a failure.
            me->m_asking = false;
            if (reply.isError()) {
                qCWarning(lcWakeLock) << "screen saver inhibition failed:" << reply.error().message();
                return;
            }
            me->m_cookie = reply.value();
            // Released while the answer was on its way.
            if (!me->m_wanted) me->uninhibit();
        });
    }

    void uninhibit() override {
        m_wanted = false;
        // With a request still pending there is no cookie yet; clearing m_wanted is enough, as the
        // reply handler then calls back here.
        if (!m_cookie || !connected()) return;
        auto message = QDBusMessage::createMethodCall(kService, kPath, kService, "UnInhibit");
        message << *m_cookie;
        // The message already has its copy of the value; the reset makes a repeated release do
        // nothing.
        m_cookie.reset();
        QDBusConnection::sessionBus().asyncCall(message);
    }

private:
    bool connected() {
        if (QDBusConnection::sessionBus().isConnected()) return true;
        if (!m_reported) qCInfo(lcWakeLock) << "no session bus: the display may sleep during playback";
        m_reported = true;
        return false;
    }

    std::optional<uint> m_cookie;
    bool m_asking = false;
    bool m_wanted = false;
    bool m_reported = false;
};

}  // namespace

std::shared_ptr<WakeLockBackend> screenSaverInhibition() {
    return std::make_shared<ScreenSaverInhibition>();
}

WakeLock& WakeLock::instance() {
    return Singleton<WakeLock>::instance();
}

WakeLock::WakeLock() : m_backend(screenSaverInhibition()) {}

void WakeLock::enable() {
    if (m_enabled) return;
    m_enabled = true;
    m_backend->inhibit();
}

void WakeLock::disable() {
    if (!m_enabled) return;
    m_enabled = false;
    m_backend->uninhibit();
}

void WakeLock::setBackend(std::shared_ptr<WakeLockBackend> backend) {
    // A held lock moves across: the old backend lets go before it is replaced, then the new one
    // takes over, while m_enabled stays true throughout.
    if (m_enabled) m_backend->uninhibit();
    m_backend = backend ? std::move(backend) : screenSaverInhibition();
    if (m_enabled) m_backend->inhibit();
}

}  // namespace toolkit
