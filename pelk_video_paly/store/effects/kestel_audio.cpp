/*
 * Turns an audio source into a running player. The source is first resolved to a record with an
 * address, the address is checked, and only then do the start position and headers derived from it
 * go into create. A file that cannot be resolved or whose address is refused leaves the current
 * player in place and returns it.
 */
#include <QString>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/audio_manager.h"
#include "pelk_video_paly/store/effects/audio_play_headers.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/playable_address.h"
#include "pelk_video_paly/utils/common_util.h"

namespace pelk {
namespace {

// The launch position of an audio file: the service's remembered progress when the
// shell asks for it, else the shell's own position text.
int audioStartPosition(const MediaSource& source, const AudioRequestData& record) {
    // Without remembered progress the file starts at 0; the shell's position text is not tried as
    // a second choice.
    if (source.cloudPos) return static_cast<int>(record.eventExtra.playProgress.value_or(0));
    bool ok = false;
    const double position = QString::fromStdString(source.position).toDouble(&ok);
    // Text that is not a number starts at 0, and fractions are cut: "12.9" starts at second 12.
    return ok ? static_cast<int>(position) : 0;
}

}  // namespace

toolkit::Task<std::shared_ptr<vell::ZentaPlayerController>> KestelController::createAudio(
    MediaSource source, KestelOptions options) {
    const auto record = co_await audioManager().initializeAudioInfo(source);
    // Ruling out a missing or empty address here is what allows the plain dereference of audioUrl
    // below.
    if (!record || record->audioUrl.value_or("").empty()) {
        auto unchanged = playerController;
        co_return unchanged;
    }
    const std::string url = *record->audioUrl;
    if (!isPlayableAddress(url, source)) {
        logRefusedAddress(url);
        auto unchanged = playerController;
        co_return unchanged;
    }
    const bool isLocal = !CommonUtil::isNetworlUrl(url);
    const int start = audioStartPosition(source, *record);
    const auto headers = audioPlayHeaders(url);
    co_await create(source.playAuto, headers, isLocal, options, start, url);
    bridge4app().others("12002", "audio_play",
                        Json{{"fid", source.fid.value_or("")}, {"title", source.fileName}});
    // Read again after the wait, so the caller gets the player the window holds now.
    auto player = playerController;
    co_return player;
}

}  // namespace pelk
