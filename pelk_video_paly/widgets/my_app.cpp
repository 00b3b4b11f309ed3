#include "pelk_video_paly/widgets/my_app.h"

#include <QLocale>
#include <QString>
#include <QVBoxLayout>
#include <memory>

#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/utils/launch_number.h"
#include "pelk_video_paly/widgets/audio_player/audio_player.h"
#include "pelk_video_paly/widgets/video_paly/video.h"
#include "toolkit/window/widget_window_host.h"
#include "toolkit/window/window_manager.h"

namespace pelk {
namespace {

// The launch size, never larger than the launch's screen; the window service refuses
// a window without one, this only sizes the view until then.
int launchDimension(const char* key, const char* screenKey, int fallback) {
    const int screen = launchSize(screenKey, kMaxScreenSide).value_or(kMaxScreenSide);
    return launchSize(key, screen).value_or(fallback);
}

}  // namespace

MyApp::MyApp(AppStore& store, QWidget* parent) : QWidget(parent), m_store(&store) {
    setWindowTitle(QStringLiteral("pelk player"));
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    resize(launchDimension("width", "screenW", 1200), launchDimension("height", "screenH", 678));
    // The first top-level root view is the native window the window service drives.
    if (isWindow() && !toolkit::windowManager().isAttached()) {
        toolkit::windowManager().attach(std::make_unique<toolkit::WidgetWindowHost>(this));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (electronChannel().isAudio()) {
        layout->addWidget(new AudioPlayer(this));
    } else {
        layout->addWidget(new Video(this));
    }
}

}  // namespace pelk
