/*
 * Starts an asynchronous brightness reading on construction and uses it once "onExitFullScreen"
 * arrives. The reading goes into m_saved, which stays empty if the call throws or has not
 * finished.
 */
#include "vell_video_plugin/component/overlays/vell_brightness_widget.h"

#include <QPointer>

#include "vell_video_plugin/api/video_player_platform.h"
#include "vell_video_plugin/component/full_screen/vell_full_screen.h"

namespace vell {

VELLBrightnessWidget::VELLBrightnessWidget() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    toolkit::detach(readBrightness());
}

toolkit::Task<void> VELLBrightnessWidget::readBrightness() {
    // The coroutine can resume after the widget is gone; the guarded pointer then stops the write
    // to m_saved.
    const QPointer<VELLBrightnessWidget> self(this);
    std::optional<double> level;
    try {
        auto asked = VideoPlayerPlatform::instance().getWinCurrentBrightness();
        level = co_await std::move(asked);
    } catch (const std::exception&) {
        // No reading: leaving full screen then changes no brightness.
    }
    if (self) m_saved = level;
}

void VELLBrightnessWidget::videoEventListener(const VideoStateEvent& event) {
    if (event.eventId != "onExitFullScreen") return;
    if (m_saved) toolkit::detach(VideoPlayerPlatform::instance().setBrightness(*m_saved));
    // Searches upwards and leaves only the nearest full-screen page.
    for (auto* above = parentWidget(); above; above = above->parentWidget())
        if (auto* page = qobject_cast<VELLFullScreen*>(above)) return page->leave();
}

}  // namespace vell
