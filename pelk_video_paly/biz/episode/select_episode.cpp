#include "pelk_video_paly/biz/episode/select_episode.h"

#include <QLoggingCategory>

#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/widgets/video_paly/dovr_toast.h"

namespace pelk {
namespace {
Q_LOGGING_CATEGORY(lcEpisode, "pelk.episode")
}  // namespace

AppThunk selectEpisode(CloudEpisodeFileInfo entry) {
    return [entry = std::move(entry)](AppStore& store) -> toolkit::Task<void> {
        // Named: g++ 12 may destroy a temporary of a co_await expression twice.
        std::string fid = entry.fid;
        std::optional<std::string> noFileName;
        const SwitchOutcome outcome = co_await videoManager().switchVideo(
            std::move(fid), std::move(noFileName), VideoFromType::nextDialogPlay);
        if (outcome != SwitchOutcome::failed) co_return;
        // A video still being transcoded has no address yet, and its cover says so.
        if (store.state().video.isTranscoding) co_return;
        qCWarning(lcEpisode, "%s", ("selectEpisode fail " + entry.toString()).c_str());
        dovrToast().show();
    };
}

}  // namespace pelk
