/*
 * Shows the player content with a controller on the simulated engine and collects the ids of the
 * kit widgets at any depth below it. Comparing the whole list makes any additional kit view fail
 * the test.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/widgets/video_paly/player_content.h"
#include "plugins/sim_engine/sim_engine.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"
#include "vell_video_plugin/component/player/zenta_player.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

// The window draws its own controls: of the player kit's views it shows the picture only.
TEST(VideoPlayerContentKitViews, TheWindowBuildsOnlyTheKitsRenderView) {
    plugins::SimEngine engine;
    vell::VideoSource source;
    source.url = "https://h/a.mp4";
    vell::ZentaPlayerController player(source);
    {
        pelk::VideoPlayerContent content;
        content.resize(640, 360);
        content.setPlayer(&player);
        content.show();
        toolkit::drainPosted();
        std::vector<std::string> ids;
        for (const auto* view : content.findChildren<vell::ZentaBaseWidget*>()) ids.push_back(view->widgetId);
        EXPECT_EQ(ids, std::vector<std::string>{"widgetIdPlayerWidget"});
    }
    // The content widget was given a plain pointer to the player, so the block above ends its life
    // before the player is destroyed.
    auto end = probe::observe(player.destroy());
    toolkit::drainPosted();
}
