#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <memory>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/common/toast_overlay.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/widgets/video_paly/dovr_toast.h"
#include "pelk_video_paly/widgets/video_paly/video.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

// The video window's overlays that no real process reaches yet, drawn on the offscreen
// platform and checked by their pixels; with PELK_SCREENSHOT_DIR set each picture is
// also left there for review (scripts/screenshots.sh does so).
namespace {

class VideoWindowScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        pelk::electronChannel().initArgs({"--env=daily", "--playerId=p1", "--type=cloud", "--subType=video",
                                          "--from=list", "--fid=drive_v4", "--uid=u1"});
        video = std::make_unique<pelk::Video>();
        video->resize(1200, 678);
        video->show();
        window.answerUserInfo();
        toolkit::drainPosted();
        pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = pelk::WindowStyle::normal});
        testenv::clock().advance(0);
    }
    void TearDown() override {
        video.reset();
        testenv::clock().advance(pelk::Toast::kDefaultLifetimeMs + 3000);
        window.shell.answerAll();
    }

    QImage shot(const char* state) { return testenv::screenshot(video.get(), state); }
    static bool isWhite(const QColor& c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; }
    static int whiteIn(const QImage& image, const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += isWhite(image.pixelColor(x, y));
        return n;
    }

    testenv::WindowEnv window;
    std::unique_ptr<pelk::Video> video;
};

TEST_F(VideoWindowScreenshots, BufferingSpinner) {
    pelk::eventBus().emit("onBufferStart");
    testenv::clock().advance(1000);
    const QImage image = shot("buffering_spinner");
    // The ring of 40 px, centred in the picture's area (the window less its last pixel).
    const QPoint centre(1199 / 2, 678 / 2);
    EXPECT_GT(whiteIn(image, QRect(centre - QPoint(23, 23), QSize(46, 46))), 20);
    EXPECT_EQ(whiteIn(image, QRect(0, 0, 300, 200)), 0);
}

TEST_F(VideoWindowScreenshots, PlayAddressMessage) {
    pelk::dovrToast().show();
    testenv::clock().advance(pelk::DovrToastController::kDebounceMs);
    const QImage image = shot("play_address_message");
    const QRect box = video->dovrToastWidget()->boxRect().translated(video->dovrToastWidget()->pos());
    ASSERT_TRUE(box.isValid());
    EXPECT_NEAR(box.center().x(), 1199 / 2, 1);
    EXPECT_NEAR(box.center().y(), 678 / 2, 1);
    // Black at 54 % over the black page stays black; the text is white.
    EXPECT_GT(whiteIn(image, box), 20);
    testenv::clock().advance(pelk::DovrToastController::kShowMs);
}

TEST_F(VideoWindowScreenshots, ResumeToastInTheNormalStyle) {
    pelk::store().mutableState().video.lastPlayTime = 65;
    pelk::eventBus().emit("onInit");
    toolkit::drainPosted();
    const QImage image = shot("resume_toast_normal");
    auto* overlay = video->findChild<pelk::ToastOverlay*>();
    ASSERT_TRUE(overlay && overlay->content());
    const QRect capsule = overlay->content()->geometry();
    EXPECT_EQ(capsule.top(), 60);
    EXPECT_EQ(capsule.height(), 48);
    EXPECT_NEAR(capsule.center().x(), 600, 1);
    // The capsule's fill, dark grey at 75 % over the black page, at its left padding.
    const QColor fill = image.pixelColor(capsule.left() + 8, capsule.center().y());
    EXPECT_NEAR(fill.red(), 0x22 * 0.75, 3);
    EXPECT_GT(whiteIn(image, capsule), 20) << "the white message";
}

}  // namespace
