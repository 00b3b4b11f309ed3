#include "pelk_video_paly/widgets/my_app.h"

#include <QLocale>
#include <QString>
#include <QVBoxLayout>
#include <memory>

#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/utils/launch_number.h"
#include "pelk_video_paly/widgets/audio_player/audio_player.h"
#include "pelk_video_paly/widgets/brel_route_observer.h"
#include "pelk_video_paly/widgets/video_paly/video.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/modal_layer.h"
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

// Scroll bars always show their thumb: 4 px thick, white at 30 %, 10 px clear of
// either end of the scroll axis.
constexpr const char* kScrollBarStyle =
    "QScrollBar:vertical { background: transparent; width: 4px; margin: 10px 0 10px 0; }"
    "QScrollBar:horizontal { background: transparent; height: 4px; margin: 0 10px 0 10px; }"
    "QScrollBar::handle { background: rgba(255, 255, 255, 77); border-radius: 2px; }"
    "QScrollBar::handle:vertical { min-height: 20px; }"
    "QScrollBar::handle:horizontal { min-width: 20px; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }";

}  // namespace

MyApp::MyApp(AppStore& store, QWidget* parent) : QWidget(parent), m_store(&store) {
    setWindowTitle(QStringLiteral("pelk player"));
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    resize(launchDimension("width", "screenW", 1200), launchDimension("height", "screenH", 678));
    // The first top-level root view is the native window the window service drives.
    if (isWindow() && !toolkit::windowManager().isAttached()) {
        toolkit::windowManager().attach(std::make_unique<toolkit::WidgetWindowHost>(this));
    }

    setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    toolkit::ModalLayer::of(this).addObserver(&m_routeObserver);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (electronChannel().isAudio()) {
        layout->addWidget(new AudioPlayer(this));
    } else {
        // The whole window is the pointer region: leaving it lets the controls hide.
        auto* hover = new toolkit::HoverArea(this);
        hover->onEnter([](QPointF) { useIdle().setHoverOff(false); });
        hover->onLeave([] { useIdle().setHoverOff(true); });
        layout->addWidget(new Video(this));
    }
}

MyApp::~MyApp() {
    toolkit::ModalLayer::of(this).removeObserver(&m_routeObserver);
}

}  // namespace pelk
