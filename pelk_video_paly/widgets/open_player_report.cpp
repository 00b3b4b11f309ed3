/*
 * Sends one analytics event through the app bridge with the window's kind and opening cost. When
 * the start time reads as 0, the cost is the whole current time.
 */
#include "pelk_video_paly/widgets/open_player_report.h"

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/widgets/launch_start_time.h"

namespace pelk {

void reportOpenPlayerSuccess() {
    const double cost = CommonUtil::currentTimeMillis() - launchStartTime();
    bridge4app().event(
        "platform_pc_open_player_success",
        {{"cost", cost}, {"open_window_type", electronChannel().isAudio() ? "audio" : "video"}});
}

}  // namespace pelk
