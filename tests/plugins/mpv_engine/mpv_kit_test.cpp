/*
 * Runs the player controller against the real engine on files from the test media folder. Each
 * test opens one file through initialize(), which blocks until the controller's own initialisation
 * ends, and then reads controller->value(). A good clip must fill in duration, size and track
 * metadata, while a file that is not media must end in an error with no duration.
 */
#include <gtest/gtest.h>

#include "tests/plugins/mpv_engine/engine_fixture.h"
#include "tests/plugins/mpv_engine/test_media.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/json/json_parse.h"
#include "vell_video_plugin/core/video_player_controller.h"

using toolkit::Json;

namespace {

// The kit's player controller over the real engine, as the app uses it.
class MpvKitTest : public ::testing::Test {
protected:
    MpvKitTest() : f(enginetest::mpvHarness()) {}
    ~MpvKitTest() override {
        // Disposal has to finish while the engine fixture still runs; f is a member, so it is
        // destroyed only after this body.
        if (controller && !controller->isDisposed()) testenv::waitForIo(controller->dispose());
        controller.reset();
        toolkit::drainPosted();
    }

    void initialize(const QString& path) {
        controller = vell::VideoPlayerController::file(path.toStdString());
        testenv::waitForIo(controller->initialize(), 30000);
    }

    enginetest::EngineFixture f;
    std::unique_ptr<vell::VideoPlayerController> controller;
};

}  // namespace

TEST_F(MpvKitTest, AClipInitialisesTheControllerWithItsLengthSizeAndTracks) {
    initialize(testmedia::clips().clip);
    const auto& value = controller->value();
    ASSERT_TRUE(value.duration.has_value());
    EXPECT_NEAR(std::chrono::duration_cast<std::chrono::milliseconds>(*value.duration).count(),
                testmedia::kClipMs, 100);
    ASSERT_TRUE(value.size.has_value());
    EXPECT_EQ(value.size->width, testmedia::kClipWidth);
    EXPECT_EQ(value.size->height, testmedia::kClipHeight);
    ASSERT_TRUE(value.metaData.has_value());
    const auto meta = toolkit::parseJson(*value.metaData);
    // The video track and the clip's two audio tracks; the .srt beside it is not counted.
    EXPECT_EQ(meta.at("tracks").size(), 3u);
    EXPECT_FALSE(value.hasError());
}

TEST_F(MpvKitTest, AFileThatIsNotMediaTurnsThePlayerErroneous) {
    // Initialisation ends on the engine's error event; the stream's error follows it.
    initialize(testmedia::clips().notMedia);
    f.runUntil([&] { return controller->value().hasError(); });
    EXPECT_FALSE(controller->value().duration.has_value());
}
