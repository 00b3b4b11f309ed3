/*
 * Opens the control bar's pop-ups one after another in the video window, renders that window and
 * counts pixels by colour within rectangles asked of the widgets. A test puts its state into the
 * store, hover() brings the pointer to the control and lets the opening animation pass, and shot()
 * takes the picture. The rectangles must be in the window's coordinates to match the image, so
 * those relative to a row list or a popover's content are mapped first. Text checks use lower
 * bounds instead of exact counts, which leaves room for differences in font rendering.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "pelk_video_paly/biz/setting/setting_entry.h"
#include "pelk_video_paly/component/choice_list.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/audio_track.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/customize_speed.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/resolution_entry.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/speed.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/volume.h"
#include "tests/pelk_video_paly/store/effects/recording_playback.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"

// The control bar's pop-up choices drawn on the offscreen platform and checked by their
// pixels; with PELK_SCREENSHOT_DIR set each picture is also left there for review
// (scripts/screenshots.sh does so).
namespace {

using pelk::ControlBarPlace;
using pelk::Popover;

class ChoiceScreenshots : public testenv::ToolbarScreen {
public:
    // Lets one more animation time pass before rendering, so that whatever the last action started
    // has come to rest in the picture.
    QImage shot(const char* state) {
        testenv::clock().advance(Popover::kAnimationMs);
        return testenv::screenshot(video.get(), state);
    }
    // Returns a plain QWidget. The callers cast it statically to the control they expect, so the
    // place and the type named in a test must belong together.
    QWidget* place(ControlBarPlace p) const { return toolbar()->controlBar()->view(p); }
    void hover(QWidget* widget) {
        QTest::mouseMove(video->windowHandle(), {5, 5});
        QTest::mouseMove(video->windowHandle(), inWindow(widget, widget->rect().center()));
        testenv::clock().advance(Popover::kAnimationMs);
    }
    // How many pixels of `area` are nearly white, and how many golden.
    static int count(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
        int n = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
        // <= in both loops. The area is not clipped to the image, so it has to lie within it.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixelColor(x, y));
        return n;
    }
    static bool white(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }
    // The bounds on blue keep this apart from white(), which wants more than 200 there. The colour
    // (255, 225, 166) is gold and not white, while (255, 255, 255) is white and not gold.
    static bool gold(QColor c) {
        return c.red() > 200 && c.green() > 180 && c.blue() < 190 && c.blue() > 100;
    }
};

TEST_F(ChoiceScreenshots, SpeedList) {
    openAndPlay({1280, 720});
    pelk::store().dispatch(pelk::UpdateVideoStateAction{.speed = 1.5});
    settle();
    auto* speed = static_cast<pelk::Speed*>(place(ControlBarPlace::Speed));
    hover(speed);
    const QImage image = shot("speed_list");
    const QRect list = speed->listPopover()->contentGeometry();
    EXPECT_EQ(list.size(), QSize(100, 368));
    // The highlighted 1.5X row is lighter than the panel beside it.
    auto* rows = speed->listPopover()->content()->findChild<pelk::ChoiceList*>();
    const QRect box = QRect(rows->mapTo(video.get(), rows->boxRect(3).topLeft()), rows->boxRect(3).size());
    // Compares one pixel 4 px inside the row's left edge with one 1 px inside the panel's left
    // edge, both reduced to a grey value. Row 3 is the one for 1.5X.
    EXPECT_GT(qGray(image.pixel(box.left() + 4, box.center().y())),
              qGray(image.pixel(list.left() + 1, list.center().y())));
    EXPECT_GT(count(image, list, white), 50) << "the row texts";
}

TEST_F(ChoiceScreenshots, CustomSpeedPanel) {
    openAndPlay({1280, 720});
    pelk::store().dispatch(pelk::UpdateVideoStateAction{.speed = 2.3});
    settle();
    auto* speed = static_cast<pelk::Speed*>(place(ControlBarPlace::Speed));
    hover(speed);
    auto* rows = speed->listPopover()->content()->findChild<pelk::ChoiceList*>();
    // The custom row closes the list and opens the panel in its place, so rows is not used after
    // this click.
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->boxRect(pelk::kCustomSpeedIndex).center());
    testenv::clock().advance(Popover::kAnimationMs);
    // Rests the pointer on the panel while shot() lets more time pass, as it would be for someone
    // using it.
    QTest::mouseMove(video->windowHandle(), speed->customPopover()->contentGeometry().center());
    const QImage image = shot("custom_speed");
    const QRect panel = speed->customPopover()->contentGeometry();
    EXPECT_EQ(panel.size(), QSize(280, 106));
    auto* custom = dynamic_cast<pelk::CustomizeSpeed*>(speed->customPopover()->content());
    ASSERT_TRUE(custom);
    const QRect value(custom->valueLabel()->mapTo(video.get(), QPoint()), custom->valueLabel()->size());
    // The label holds only three characters, so the bound is far lower than for a whole list.
    EXPECT_GT(count(image, value, white), 5) << "2.3 over the thumb";
}

TEST_F(ChoiceScreenshots, VolumePanelWithHint) {
    // The switch is in place before playback opens, so the volume control finds it set from the
    // start.
    auto remote = std::make_shared<testenv::MapRemoteConfig>();
    remote->values["flutter_kestel_audio_max_volume_enable"] = true;
    pelk::setRemoteConfig(remote);
    openAndPlay({1280, 720});
    pelk::store().dispatch(pelk::UpdateVideoStateAction{.volume = 100});
    settle();
    auto* volume = static_cast<pelk::Volume*>(place(ControlBarPlace::Volume));
    hover(volume->icon());
    const QImage image = shot("volume_hint");
    ASSERT_TRUE(volume->panel() && volume->panel()->hintShown());
    // The hint's rectangle is relative to the popover's content, so it is moved by the content's
    // top left corner to fit the picture. The panel's rectangle below needs the same shift.
    const QRect hint = volume->panel()->hintRect().translated(volume->popover()->contentGeometry().topLeft());
    EXPECT_GT(count(image, hint, white), 30) << "the hint's text";
    const QRect panel =
        volume->panel()->panelRect().translated(volume->popover()->contentGeometry().topLeft());
    EXPECT_GT(count(image, panel, white), 30) << "100 and the slider";
    // The configuration was set through a free function and is not held by the fixture, so it is
    // taken out again for the tests that follow.
    pelk::setRemoteConfig(nullptr);
}

TEST_F(ChoiceScreenshots, ResolutionListWithAGoldRow) {
    openAndPlay({1280, 720});
    std::vector<pelk::VideoList> data;
    for (const auto& [key, member] : std::vector<std::pair<std::string, std::string>>{
             {"4k", "svip"}, {"2k", "svip"}, {"super", ""}, {"high", ""}, {"normal", ""}}) {
        pelk::VideoList item;
        item.resolution = key;
        item.transStatus = "success";
        item.accessable = true;
        // An empty member string leaves memberRight unset, which is how a clarity open to
        // everybody differs from the two "svip" ones.
        if (!member.empty()) item.memberRight = member;
        data.push_back(item);
    }
    pelk::store().dispatch(pelk::UpdatePlayDataAction{.data = data, .defaultIdx = 3});
    settle();
    auto* entry = static_cast<pelk::ResolutionEntry*>(place(ControlBarPlace::ResolutionEntry));
    hover(entry);
    const QImage image = shot("resolution_list");
    const QRect list = entry->popover()->contentGeometry();
    EXPECT_EQ(list.size(), QSize(98, 5 * 40 + 8));
    // Rows are 40 px apart and the sampled band starts 8 px down with a height of 32, so this one
    // covers y 8 to 39 of the list, within the first row.
    EXPECT_GT(count(image, QRect(list.left(), list.top() + 8, list.width(), 32), gold), 10)
        << "无损4K in gold";
    // 88 is 8 + 2 * 40, the same band in the third row, "super". It has no member right, so not a
    // single golden pixel may appear.
    EXPECT_EQ(count(image, QRect(list.left(), list.top() + 88, list.width(), 32), gold), 0);
}

TEST_F(ChoiceScreenshots, TrackList) {
    openAndPlay({1280, 720});
    pelk::AudioTrackData tracks;
    tracks.curIndex = 1;
    // The third title is much longer than the panel is wide. The width of 140 expected below shows
    // that the panel does not grow with it.
    tracks.audioTrackList = {{.index = 0, .title = "English"},
                             {.index = 1, .title = "日本語"},
                             {.index = 2, .title = "Commentary by the director and the whole crew"}};
    pelk::store().dispatch(pelk::UpdateAudioTrackDataAction{.audioTrackData = tracks});
    settle();
    auto* track = static_cast<pelk::AudioTrack*>(place(ControlBarPlace::AudioTrack));
    ASSERT_FALSE(track->isAbsent());
    hover(track);
    const QImage image = shot("track_list");
    const QRect list = track->popover()->contentGeometry();
    EXPECT_EQ(list.width(), 140);
    EXPECT_GT(count(image, list, white), 50);
}

TEST_F(ChoiceScreenshots, SettingsPanel) {
    openAndPlay({1280, 720});
    auto* entry = static_cast<pelk::SettingEntry*>(place(ControlBarPlace::SettingEntry));
    QTest::mouseMove(video->windowHandle(), inWindow(entry, entry->rect().center()));
    env.run(toolkit::delay(Popover::kAnimationMs));
    const QImage image = shot("settings_panel");
    const QRect panel = entry->popover()->contentGeometry();
    EXPECT_EQ(panel.size(), QSize(198, 120));
    // The three switches on, in the accent blue.
    int blue = 0;
    // Only the right-hand strip of 41 columns is scanned, from right() - 40 to right() inclusive.
    // The limit on red keeps white and grey pixels out of the count, which is one sum for the
    // whole strip.
    for (int y = panel.top(); y <= panel.bottom(); ++y)
        for (int x = panel.right() - 40; x <= panel.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 60;
        }
    EXPECT_GT(blue, 60);
}

}  // namespace
