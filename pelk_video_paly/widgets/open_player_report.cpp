#include "pelk_video_paly/widgets/open_player_report.h"

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

void reportOpenPlayerSuccess() {
    const auto t0 = args().get("t0");
    const double cost = CommonUtil::currentTimeMillis() - Tools::parseDouble(t0 ? Json(*t0) : Json());
    bridge4app().event(
        "platform_pc_open_player_success",
        {{"cost", cost}, {"open_window_type", electronChannel().isAudio() ? "audio" : "video"}});
}

}  // namespace pelk
