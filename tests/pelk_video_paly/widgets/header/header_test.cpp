/*
 * Opens a cloud-video window at a chosen size and checks its title bar: where the bar and its
 * buttons lie, who receives the pointer, what the title says, and how the row reacts to state.
 * Changes reach the bar by three routes: store actions, notifications from the video manager, and
 * mouse clicks through `tap`. Store changes are followed by `settle()` before anything is read,
 * and fades and zero-delay work need the test clock advanced as well. The platform has to be
 * chosen before `openAndPlay`, because the window is built for it.
 */
#include "pelk_video_paly/widgets/video_paly/header/header.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/series/model/series_tools.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/video_paly/header/header_shade.h"
#include "pelk_video_paly/widgets/video_paly/player_content.h"
#include "tests/pelk_video_paly/widgets/header/header_screen.h"
#include "toolkit/core/platform.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/window/window_listener.h"

using pelk::Header;
using Button = pelk::Header::Button;
using pelk::WindowStyle;

namespace {

using HeaderBar = testenv::HeaderScreen;

// Left to right, as the row shows them.
std::vector<Button> shownButtons(const HeaderBar& screen) {
    // Pairing each button with its x in header coordinates makes the result reflect the real
    // layout; the order of the list below has no influence unless two buttons share an x.
    std::vector<std::pair<int, Button>> shown;
    for (const Button b : {Button::share, Button::del, Button::download, Button::pip, Button::pin,
                           Button::minimize, Button::maximize, Button::close}) {
        // `has` must come first: on macOS some buttons are null, and `mapTo` would then be called
        // through a null pointer.
        if (screen.has(b)) shown.emplace_back(screen.button(b)->mapTo(screen.header(), QPoint()).x(), b);
    }
    // Pairs compare by x first, so this gives left-to-right order.
    std::sort(shown.begin(), shown.end());
    std::vector<Button> order;
    for (const auto& [x, b] : shown) order.push_back(b);
    return order;
}

TEST_F(HeaderBar, ACloudFileShowsEveryButtonWithTheWindowsChromeAtTheTopRight) {
    openAndPlay({1200, 678});
    EXPECT_EQ(header()->geometry(), QRect(0, 0, 1200, 54)) << "2 px above a 52 px bar";
    // The shade reaches 26 px below the 54 px bar, which is why the pointer test probes the strip
    // between the two.
    EXPECT_EQ(header()->shade()->geometry(), QRect(0, 0, 1200, 80));
    EXPECT_EQ(shownButtons(*this),
              (std::vector<Button>{Button::share, Button::del, Button::download, Button::pip, Button::pin,
                                   Button::minimize, Button::maximize, Button::close}));
    EXPECT_FALSE(header()->separator()->isHidden());
    // 8 px of margin and a 10 px gap after the close button; 32 px buttons centred in the bar.
    const QRect close(button(Button::close)->mapTo(header(), QPoint()), QSize(32, 32));
    // `QRect::right()` is the last column inside the rectangle, hence the final 1: the button
    // covers x 1150 to 1181, and 1182 is where the 10 px gap begins.
    EXPECT_EQ(close.right(), 1200 - 8 - 10 - 1);
    // The bar spans y 2 to 53. A centred 32 px button spans 12 to 43, and `QRect::center()` rounds
    // 27.5 down to 27.
    EXPECT_EQ(close.center().y(), 2 + 52 / 2 - 1);
    // The separator's rule stands 10 px from the download and pip buttons.
    const int download = button(Button::download)->mapTo(header(), QPoint()).x();
    const int pip = button(Button::pip)->mapTo(header(), QPoint()).x();
    // 10 px, a 1 px rule and 10 px more make 21.
    EXPECT_EQ(pip - (download + 32), 21);
    EXPECT_EQ(header()->titleRect().left(), 20);
    // The row starts with the membership entry, then the share button.
    const int membership = header()->membershipPlace()->mapTo(header(), QPoint()).x();
    // The title takes all the room up to the membership entry; `right() + 1` is the first column
    // after it.
    EXPECT_EQ(header()->titleRect().right() + 1, membership);
    EXPECT_EQ(membership + header()->membershipPlace()->width(),
              button(Button::share)->mapTo(header(), QPoint()).x());
    const std::pair<Button, const char*> tooltips[] = {
        {Button::share, "分享"},      {Button::del, "删除"},  {Button::download, "下载"},
        {Button::pip, "小窗"},        {Button::pin, "置顶"},  {Button::minimize, "最小化"},
        {Button::maximize, "最大化"}, {Button::close, "关闭"}};
    for (const auto& [b, text] : tooltips) EXPECT_EQ(button(b)->tooltip()->text(), QString::fromUtf8(text));
}

TEST_F(HeaderBar, OnlyTheBarTakesThePointerTheShadeAndTheRestOfTheTopAreTheVideos) {
    openAndPlay({1200, 678});
    // `childAt` returns the deepest widget, so a hit on a button or label inside the bar is folded
    // into the header itself. A hit elsewhere comes back unchanged, and null when there is no
    // child at the point.
    auto owner = [&](QPoint at) -> QWidget* {
        QWidget* hit = video->childAt(at);
        return hit && (hit == header() || header()->isAncestorOf(hit)) ? header() : hit;
    };
    EXPECT_EQ(owner({400, 27}), header()) << "the title: a drag there moves the window";
    // x 1166 is the middle of the close button.
    EXPECT_EQ(owner({1200 - 8 - 10 - 16, 27}), header());
    // Rows 60 and 79 are below the bar but still within the 80 px shade, 79 being its last row, so
    // these clicks pass only if the shade lets them through.
    for (const QPoint below : {QPoint(400, 60), QPoint(400, 79), QPoint(30, 60)})
        EXPECT_TRUE(videoTakes(below)) << below.x() << "," << below.y();
    // Keys stay with the window.
    EXPECT_EQ(header()->focusPolicy(), Qt::NoFocus);
    for (const Button b : {Button::pip, Button::pin, Button::close})
        EXPECT_EQ(button(b)->focusPolicy(), Qt::NoFocus);
}

TEST_F(HeaderBar, TheTitleNamesTheFileAndSaysWhenItIsPaused) {
    openAndPlay({1200, 678});
    const QString name = pelk::toWrapLineString(QString::fromStdString(pelk::store().state().video.fileName));
    // With an empty name the comparisons below would pass on the prefix alone.
    ASSERT_FALSE(name.isEmpty());
    // While playing, the prefix is a single space; pausing replaces it with the paused text.
    EXPECT_EQ(header()->title(), QStringLiteral(" ") + name);
    pelk::videoManager().pause();
    settle();
    EXPECT_EQ(header()->title(), QStringLiteral("暂停播放 - ") + name);
    pelk::videoManager().play();
    settle();
    EXPECT_EQ(header()->title(), QStringLiteral(" ") + name);
}

TEST_F(HeaderBar, ItFadesWithTheControlsInTheNormalStyleButNeverInThePanelStyle) {
    openAndPlay({1200, 678});
    pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = true});
    settle();
    // Half way through 300 ms the opacity must be strictly between the ends, which rules out a bar
    // that jumps straight to hidden.
    testenv::clock().advance(150);
    EXPECT_GT(header()->opacity(), 0.0);
    EXPECT_LT(header()->opacity(), 1.0);
    testenv::clock().advance(150);
    EXPECT_EQ(header()->opacity(), 0.0);
    // `hoverOff` is left true here, so it is the panel style alone that brings the bar back to
    // full opacity.
    pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = WindowStyle::panel});
    settle();
    testenv::clock().advance(300);
    EXPECT_EQ(header()->opacity(), 1.0);
    EXPECT_TRUE(pelk::store().state().video.hoverOff) << "the controls stay hidden elsewhere";
}

TEST_F(HeaderBar, TheRowFollowsTheFileInformationAndTheFullScreen) {
    openAndPlay({1200, 678});
    auto& manager = pelk::videoManager();
    // A local file, or information that failed to load.
    const auto info = manager.fileInfo;
    manager.fileInfo.reset();
    // No `settle()` follows, so the row must be rebuilt by the time the notification returns.
    manager.notifyDidUpdateFileInfo();
    EXPECT_EQ(shownButtons(*this), (std::vector<Button>{Button::pip, Button::pin, Button::minimize,
                                                        Button::maximize, Button::close}));
    EXPECT_TRUE(header()->separator()->isHidden());
    // A share preview keeps only what does not act on the file.
    manager.fileInfo = info;
    // The file information is back in place, so the missing file buttons can only come from the
    // preview flag.
    manager.mediaSource().isSharePreview = true;
    manager.notifyDidUpdateFileInfo();
    EXPECT_EQ(shownButtons(*this), (std::vector<Button>{Button::pip, Button::pin, Button::minimize,
                                                        Button::maximize, Button::close}));
    manager.mediaSource().isSharePreview = false;
    manager.notifyDidUpdateFileInfo();
    EXPECT_TRUE(has(Button::share));

    pelk::store().dispatch(pelk::UpdateFullScreenAction{.isFullScreen = true});
    settle();
    // Only the maximize button goes in full screen, and leaving full screen must bring it back.
    EXPECT_FALSE(has(Button::maximize));
    EXPECT_TRUE(has(Button::minimize) && has(Button::close));
    pelk::store().dispatch(pelk::UpdateFullScreenAction{.isFullScreen = false});
    settle();
    EXPECT_TRUE(has(Button::maximize));
}

TEST_F(HeaderBar, TheMacChromeLeavesTheWindowButtonsToTheSystem) {
    // Set before the window opens, as the header creates its chrome while being built.
    toolkit::setPlatformForTesting(toolkit::Platform::macos);
    openAndPlay({1200, 678});
    EXPECT_EQ(header()->geometry(), QRect(0, 0, 1200, 52));
    // These buttons are not created at all, so callers must expect null here and not a hidden
    // widget.
    EXPECT_EQ(button(Button::minimize), nullptr);
    EXPECT_EQ(button(Button::maximize), nullptr);
    EXPECT_EQ(button(Button::close), nullptr);
    // The title starts at x 88 in a window and moves to 20 in full screen, the same left edge as
    // in the Windows-style chrome.
    EXPECT_EQ(header()->titleRect().topLeft(), QPoint(88, 3));
    pelk::store().dispatch(pelk::UpdateFullScreenAction{.isFullScreen = true});
    settle();
    EXPECT_EQ(header()->titleRect().left(), 20);
}

TEST_F(HeaderBar, PinningAndUnpinningSayWhatTheyDid) {
    openAndPlay({1200, 678});
    struct Case {
        const char* action;
        const char* toast;
        bool onTop;
        const char* icon;
        const char* tooltip;
    };
    // The order matters: the second case unpins the window that the first one left pinned.
    for (const Case& c : {Case{"confilm", "已置顶", true, "header_pin_active.svg", "取消置顶"},
                          Case{"cancel", "已取消置顶", false, "header_pin_inactive.svg", "置顶"}}) {
        SCOPED_TRACE(c.action);
        tap(Button::pin);
        // Runs timers that are already due without moving the time on.
        testenv::clock().advance(0);
        const auto sent = dataOf("top");
        ASSERT_FALSE(sent.empty());
        // The last record is the one from this pass, since the first pass also sent a "top" event.
        EXPECT_EQ(sent.back()["data"],
                  (toolkit::Json{{"c", "function"}, {"d", "top"}, {"action", c.action}}));
        ASSERT_TRUE(pelk::Toast::instance().current());
        EXPECT_EQ(pelk::Toast::instance().current()->text, c.toast);
        // The real window and the store must agree, or the icon would show a state the window is
        // not in.
        EXPECT_EQ(env.window->onTop, c.onTop);
        EXPECT_EQ(pelk::store().state().window.isPin, c.onTop);
        EXPECT_TRUE(button(Button::pin)->icon().endsWith(QString::fromUtf8(c.icon)));
        EXPECT_EQ(button(Button::pin)->tooltip()->text(), QString::fromUtf8(c.tooltip));
        // Lets this toast expire so that the next pass reads its own.
        testenv::clock().advance(pelk::Toast::kDefaultLifetimeMs);
    }
}

TEST_F(HeaderBar, SharingFromAPinnedWindowUnpinsItFirstAndTheNextFocusPinsItAgain) {
    openAndPlay({1200, 678});
    tap(Button::pin);
    testenv::clock().advance(0);
    ASSERT_TRUE(env.window->onTop);
    tap(Button::share);
    const auto shares = mainWindowRequests("createSingleFileShareWindow");
    // Guards the index below, and shows that one tap makes one request.
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["fid"], "drive_v4");
    EXPECT_EQ(env.window->calls.back(), "setAlwaysOnTop false") << "unpinned before the shell's request";
    EXPECT_FALSE(pelk::videoManager().isPlaying());
    EXPECT_EQ(countOf("share"), 1);
    // The window's focus event.
    pelk::windowService().onWindowFocus();
    testenv::clock().advance(0);
    // Nobody tapped the pin again: the unpinning for the share was temporary, and the focus event
    // undid it.
    EXPECT_TRUE(env.window->onTop);
    env.shell.answerAll();
}

}  // namespace
