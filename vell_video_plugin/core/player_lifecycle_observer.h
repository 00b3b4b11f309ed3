#pragma once

#include <QObject>
#include <QPointer>

#include "vell_video_plugin/core/video_player_controller.h"

namespace vell {

enum class AppLifecycleState { resumed, inactive, paused, detached };

// Pauses a playing player while the app is in the background, and resumes it after.
class PlayerLifeCycleObserver : public QObject {
    Q_OBJECT
public:
    explicit PlayerLifeCycleObserver(VideoPlayerController* controller);
    void didChangeAppLifecycleState(AppLifecycleState state);
    // Stops listening to the application.
    void stop();

private:
    QPointer<VideoPlayerController> m_controller;
    bool m_wasPlaying = false;
    QMetaObject::Connection m_connection;
};

}  // namespace vell
