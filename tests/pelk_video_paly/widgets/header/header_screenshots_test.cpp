#include <gtest/gtest.h>

#include <QDir>

#include "pelk_video_paly/biz/pic_in_pic/pip_control.h"
#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/component/slider/slider_preview_box.h"
#include "pelk_video_paly/component/slider/video_sliders.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/widgets/video_paly/header/hdr_badge.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/pelk_video_paly/widgets/header/header_screen.h"
#include "toolkit/core/platform.h"

using Button = pelk::Header::Button;

// The window chrome drawn on the offscreen platform and checked by its pixels; with
// PELK_SCREENSHOT_DIR set each picture is also left there for review
// (scripts/screenshots.sh does so).
namespace {

class HeaderScreenshots : public testenv::HeaderScreen {
public:
    QImage shot(const char* state) {
        testenv::clock().advance(400);
        return testenv::screenshot(video.get(), state);
    }
    // How many pixels of a rectangle are nearly white.
    static int whiteIn(const QImage& image, const QRect& area) {
        int white = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) white += qGray(image.pixel(x, y)) > 220;
        return white;
    }
    QRect inWindow(QWidget* widget) const {
        return QRect(widget->mapTo(video.get(), QPoint()), widget->size());
    }
};

TEST_F(HeaderScreenshots, TitleBarOverACloudVideo) {
    openAndPlay({1280, 720});
    pelk::videoManager().pause();
    // The pointer on the title bar: a window opening under the pointer where an earlier
    // shot left it over the progress bar would show that hover's time label.
    QTest::mouseMove(video->windowHandle(), header()->titleRect().center());
    settle();
    auto* hoverTime = toolbar()->sliders()->previewBox();
    EXPECT_FALSE(hoverTime && hoverTime->isShown());
    const QImage image = shot("title_bar");
    // The white title and icons on the shade.
    EXPECT_GT(whiteIn(image, header()->titleRect().adjusted(0, 10, 0, -10)), 20) << "the title";
    for (const Button b : {Button::share, Button::pip, Button::pin, Button::close})
        EXPECT_GT(whiteIn(image, inWindow(button(b))), 10) << static_cast<int>(b);
    // The shade darkens the top and is gone 80 px down.
    const QColor top = image.pixelColor(640, 1);
    const QColor below = image.pixelColor(640, 90);
    if (below.lightness() > 40) {
        EXPECT_LT(top.lightness(), below.lightness());
    }
    EXPECT_LE(top.lightness(), below.lightness());
}

TEST_F(HeaderScreenshots, PipWithItsControls) {
    openAndPlay({448, 252});
    testenv::waitFor(pelk::store().dispatch(pelk::updateWindowState({.style = pelk::WindowStyle::pip})));
    settle();
    QTest::mouseMove(video->pipControl(), QPoint(200, 120));
    settle();
    const QImage image = shot("pip_controls");
    EXPECT_FALSE(video->header()->isVisible());
    EXPECT_GT(whiteIn(image, inWindow(video->pipControl()->restoreButton())), 30);
    EXPECT_GT(whiteIn(image, inWindow(video->pipControl()->playButton())), 30);
}

TEST_F(HeaderScreenshots, DeleteDialog) {
    openAndPlay({1280, 720});
    pelk::store().mutableState().note.noteId = "n1";
    tap(Button::del);
    ASSERT_TRUE(topModal());
    const QImage image = shot("delete_dialog");
    const QRect card = inWindow(topModal()->content());
    EXPECT_EQ(card.center(), video->rect().center());
    EXPECT_GT(qGray(image.pixel(card.left() + 5, card.center().y())), 220) << "the light card";
    EXPECT_LT(qGray(image.pixel(20, 700)), 140) << "the dark layer";
}

TEST_F(HeaderScreenshots, DownloadMask) {
    openAndPlay({1280, 720});
    tap(Button::download);
    ASSERT_TRUE(topModal());
    const QImage image = shot("download_mask");
    EXPECT_LT(qGray(image.pixel(640, 400)), 140);
    env.shell.answerAll();
}

TEST_F(HeaderScreenshots, HdrSwitchWithItsHint) {
    toolkit::setPlatformForTesting(toolkit::Platform::windows);
    openAndPlay({1280, 720});
    pelk::videoManager().notifyObserver(
        [](pelk::VideoManagerEventObserver& o) { o.onHDRStatusChange(false, true, true, true, false); });
    settle();
    testenv::clock().advance(0);
    auto* badge = header()->badge();
    ASSERT_TRUE(badge->hint()->isVisible());
    const QImage image = shot("hdr_switch");
    const QRect hint = inWindow(badge->hint());
    // The arrow's tip, above the bubble's text.
    const QColor blue = image.pixelColor(hint.left() + 32, hint.top() + 3);
    EXPECT_EQ(blue, QColor(0x0D, 0x53, 0xFF));
    EXPECT_GT(whiteIn(image, inWindow(badge->mark())), 5) << "the SDR icon";
}

TEST_F(HeaderScreenshots, HdrMark) {
    openAndPlay({1280, 720});
    pelk::store().dispatch(pelk::UpdateHDRModeAction{.sdrMode = true});
    settle();
    const QImage image = shot("hdr_mark");
    auto* badge = header()->badge();
    ASSERT_TRUE(badge->isVisible());
    EXPECT_GT(whiteIn(image, inWindow(badge->mark())), 5) << "the HDR icon";
}

}  // namespace
