#include "vell_video_plugin/api/texture_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/support/scaling_probe.h"
#include "tests/support/test_env.h"
#include "toolkit/texture/texture_registry.h"
#include "toolkit/time/fake_clock.h"

namespace {

// A video frame shown larger than it was drawn (the engine's next frame at the new
// size has not come yet) is scaled with a filter, as a picture should be, not blown up
// into blocks.
TEST(VideoTextureView, ScalesAFrameUpWithAFilter) {
    auto& registry = toolkit::TextureRegistry::instance();
    const auto id = registry.registerTexture();
    {
        vell::TextureView view(id);
        view.resize(120, 80);
        view.show();
        registry.publishFrame(id, scaling_probe::blackWhiteFrame());
        testenv::clock().flush();
        QCoreApplication::processEvents();

        const QImage shown = view.grab().toImage();
        EXPECT_LT(qGray(shown.pixel(0, 40)), 16);
        EXPECT_GT(qGray(shown.pixel(119, 40)), 240);
        EXPECT_GT(scaling_probe::greysInMiddleRow(shown), 10);
    }
    registry.unregisterTexture(id);
}

}  // namespace
