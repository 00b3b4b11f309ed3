/*
 * Ties one player's playback to the application's state. Qt's state changes are mapped to the
 * kit's own states and passed to didChangeAppLifecycleState, which pauses the player or starts it
 * again. A flag remembers that the pause came from here, so a player the user had paused stays
 * paused on return.
 */
#include "vell_video_plugin/core/player_lifecycle_observer.h"

#include <QGuiApplication>

namespace vell {

namespace {

AppLifecycleState fromQt(Qt::ApplicationState state) {
    switch (state) {
        case Qt::ApplicationActive:
            return AppLifecycleState::resumed;
        case Qt::ApplicationInactive:
            return AppLifecycleState::inactive;
        case Qt::ApplicationHidden:
        case Qt::ApplicationSuspended:
            break;
    }
    return AppLifecycleState::paused;
}

}  // namespace

PlayerLifeCycleObserver::PlayerLifeCycleObserver(VideoPlayerController* controller)
    : m_controller(controller) {
    // Without a GUI application there is no signal to connect to; didChangeAppLifecycleState can
    // still be called directly.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        m_connection = connect(app, &QGuiApplication::applicationStateChanged, this,
                               [this](Qt::ApplicationState s) { didChangeAppLifecycleState(fromQt(s)); });
}

void PlayerLifeCycleObserver::stop() {
    disconnect(m_connection);
}

void PlayerLifeCycleObserver::didChangeAppLifecycleState(AppLifecycleState state) {
    if (!m_controller || m_controller->isDisposed()) return;
    switch (state) {
        case AppLifecycleState::inactive:
        case AppLifecycleState::paused:
            if (m_controller->value().isPlaying) {
                // The flag is set here but not cleared, so inactive followed by paused still
                // resumes the player later.
                m_wasPlaying = true;
                toolkit::detach(m_controller->pause());
            }
            return;
        case AppLifecycleState::resumed:
            if (m_wasPlaying) {
                m_wasPlaying = false;
                toolkit::detach(m_controller->play());
            }
            return;
        case AppLifecycleState::detached:
            return;
    }
}

}  // namespace vell
