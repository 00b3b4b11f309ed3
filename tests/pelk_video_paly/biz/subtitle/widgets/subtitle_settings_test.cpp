/*
 * Drives the subtitle settings page with mouse clicks and checks what each click leaves in the
 * store slice, in the engine's recorded calls and in the click reports. The first fixture starts
 * playback, stores and selects one track, then goes through the first-level panel to the page, so
 * the page is reached the way a user reaches it. The bilingual tests build the widget straight
 * from the slice instead, because they count what its construction reports.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/subtitle/widgets/subtitle_settings_widget.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_track_panels.h"
#include "pelk_video_paly/widgets/video_paly/widget/subtitle/subtitle_render.h"
#include "tests/pelk_video_paly/biz/subtitle/widgets/subtitle_screen.h"

namespace {

using pelk::SubtitleSettingsWidget;
using testenv::SubtitleScreen;

// A click where the user would press inside `root`, delivered to the child there.
void clickIn(QWidget* root, QPoint at) {
    // An assertion in a helper returns from the helper alone: on a null root the failure is
    // recorded, the click is skipped and the calling test runs on.
    ASSERT_TRUE(root);
    // childAt() gives null where no child covers the point, and the root then takes the click
    // itself. The point is in root coordinates, so it is mapped into the target's own before the
    // press.
    QWidget* target = root->childAt(at);
    if (!target) target = root;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(root, at));
    SubtitleScreen::settle();
}

TEST(SubtitleOffsetText, IsSignedSecondsWithTwoDecimals) {
    // Milliseconds are shown as seconds, so 12340 gives 12.34 and -150 gives -0.15. Zero takes the
    // plus sign.
    const std::vector<std::pair<std::int64_t, QString>> cases{
        {0, "+0.00s"}, {50, "+0.05s"}, {-100, "-0.10s"}, {-150, "-0.15s"}, {12340, "+12.34s"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(SubtitleSettingsWidget::offsetText(ms), text) << ms;
}

class SubtitleSettings : public SubtitleScreen {
protected:
    SubtitleSettingsWidget* page() const { return view<SubtitleSettingsWidget>(); }
    const pelk::VideoSubtitleState& slice() const { return pelk::store().state().videoSubtitleState; }
    // Plays with `track` shown and opens the settings from the first level.
    void openSettings(pelk::SubtitleInfoPtr track) {
        openWithSlice();
        // Inline and external tracks go into the slice through different actions, and only the
        // external one carries a page number.
        if (track->type == pelk::SubtitleType::inline_)
            dispatch(pelk::UpdateInlineSubtitleInfoAction{.subtitleList = {track}});
        else
            dispatch(pelk::UpdateExtenalSubtitleInfoAction{.subtitleList = {track}, .page = 1});
        // Selection goes by the track's index, so the caller must have set it before passing the
        // track in.
        dispatch(pelk::UpdateSubtitleSelectAction{.subtitleIndex = track->index});
        hoverButton();
        auto* main = view<pelk::SubtitleMainPanel>();
        ASSERT_TRUE(main);
        tap(main->entry(QStringLiteral("字幕设置")));
        ASSERT_TRUE(page());
    }
    std::vector<std::string> engineOffsets() {
        env.settleEngine();
        std::vector<std::string> out;
        // Other options may pass through setOption too, so only the time difference key is kept,
        // in call order.
        for (const auto& call : env.engine.callsOf("setOption"))
            if (call.arguments.value("key", "") == "rw.instance.subtitle_time_diff_ms")
                out.push_back(call.arguments.value("value", ""));
        return out;
    }
};

TEST_F(SubtitleSettings, TheOffsetStepsBy50MsAndReachesTheEngine) {
    openSettings(inlineTrack(2, "中文"));
    EXPECT_EQ(page()->width(), 238);
    // Three steps of 50 lead from 0 through -50 and -100 to -150.
    for (int i = 0; i < 3; ++i) clickIn(page(), page()->minusRect().center());
    EXPECT_EQ(slice().subtitleTimeOffset, -150);
    // The engine is given the new total after each step, not the step itself.
    EXPECT_EQ(engineOffsets(), (std::vector<std::string>{"-50", "-100", "-150"}));
    const auto clicks = dataOf("subtitle_panel_time");
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks.back()["data"]["time_offset"], -150);

    // The offset now changes from outside the page. One plus click must then give -50 + 50 = 0; a
    // page still counting from its own -150 would give -100.
    dispatch(pelk::UpdateSubtitleSettingAction{.subtitleTimeOffset = -50});
    ASSERT_TRUE(page()) << "the page follows the slice";
    clickIn(page(), page()->plusRect().center());
    EXPECT_EQ(slice().subtitleTimeOffset, 0);
    EXPECT_EQ(SubtitleSettingsWidget::offsetText(slice().subtitleTimeOffset), "+0.00s");
}

TEST_F(SubtitleSettings, ASizeItemSetsTheSizeOfTheLine) {
    openSettings(inlineTrack(2, "中文"));
    clickIn(page(), page()->sizeItemRect(3).center());
    EXPECT_EQ(slice().subtitleFontSize, "large");
    const auto clicks = dataOf("subtitle_panel_size");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["data"]["frontSize"], "large");
    // The chosen item is drawn white.
    const QImage image = page()->grab().toImage();
    const QRect large = page()->sizeItemRect(3);
    // QRect::bottom() is top + height - 1, so the sampled pixel lies inside the item, close to its
    // lower left corner.
    EXPECT_EQ(image.pixelColor(large.left() + 2, large.bottom() - 2), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(page()->sizeItemRect(0).left() + 2, page()->sizeItemRect(0).bottom() - 2),
              QColor(Qt::white));

    const auto id = env.engine.lastTextureId();
    ASSERT_TRUE(id);
    // The stored size is followed to the renderer: the engine event supplies a line of text, and
    // "large" has to come out as font size 38.
    env.engine.sendEvent(*id, toolkit::Json{{"event", "subtitlesRender"}, {"text", "line"}});
    env.settleEngine();
    settle();
    EXPECT_EQ(video->subtitleRender()->fontSize(), 38);
}

TEST_F(SubtitleSettings, APictureSubtitleRefusesAnotherSize) {
    // The extension is in upper case, and the refusal has to apply all the same.
    auto sup = externalFile("drive_s9", "signs.SUP");
    sup->index = 4;
    openSettings(sup);
    clickIn(page(), page()->sizeItemRect(0).center());
    EXPECT_EQ(toastText(), "当前字幕暂不支持调整字体大小");
    EXPECT_EQ(slice().subtitleFontSize, "default");
    EXPECT_TRUE(dataOf("subtitle_panel_size").empty());
}

// One combination of remote switch, track language and stored setting. The label names what a
// press would do, so a disabled setting expects the text for turning it on.
struct BilingualCase {
    const char* name;
    bool remoteSwitch;
    bool translation;
    bool enabled;
    QString label;  // empty: no switch
};

class SubtitleBilingualSwitch : public SubtitleScreen, public ::testing::WithParamInterface<BilingualCase> {};

TEST_P(SubtitleBilingualSwitch, ShowsOnlyForATranslationAndReportsEachBuild) {
    const BilingualCase& c = GetParam();
    auto remote = std::make_shared<testenv::MapRemoteConfig>();
    remote->values["ai_subtitle_bilingual_enable"] = c.remoteSwitch;
    pelk::setRemoteConfig(remote);
    openWithSlice();
    // A target equal to the source language stands for a subtitle in its own language, which gets
    // no switch.
    auto item = std::make_shared<pelk::AISubtitleItem>("en", c.translation ? "cn" : "en");
    // Still being made: the switch changes the setting alone, with no new fetch.
    item->status = 1;
    item->subtitleInfo->index = 3;
    auto data = std::make_shared<pelk::AISubtitleData>();
    data->supportLangs = {"en", "cn"};
    // lastSelect and one of the two slots share this item. The conditional on the left of the next
    // assignment yields the slot itself: transItem for a translation, defaultItem otherwise.
    data->lastSelect = item;
    (c.translation ? data->transItem : data->defaultItem) = item;
    data->enableBilingual = c.enabled;
    dispatch(pelk::UpdateAiSubtitleDataAction{.aiSubtitleData = data});
    dispatch(pelk::UpdateSubtitleSelectAction{.subtitleIndex = 3});

    // Building the widget twice shows that each construction reports one exposure: the count is 1,
    // then 2, or stays 0 when there is no switch.
    for (int build = 1; build <= 2; ++build) {
        SubtitleSettingsWidget page(pelk::store().state().videoSubtitleState, {});
        EXPECT_EQ(page.bilingualLabel(), c.label);
        EXPECT_EQ(page.bilingualRect().isEmpty(), c.label.isEmpty());
        const auto exposures = dataOf("ai_subtitle_bilingual");
        ASSERT_EQ(exposures.size(), c.label.isEmpty() ? 0u : static_cast<std::size_t>(build));
        if (!exposures.empty()) {
            EXPECT_EQ(exposures.back()["data"]["status"], c.enabled ? "open" : "close");
        }
    }
    if (c.label.isEmpty()) return;
    // This third build reports an exposure as well, so the click's own report is read from the end
    // of the list.
    SubtitleSettingsWidget page(pelk::store().state().videoSubtitleState, {});
    clickIn(&page, page.bilingualRect().center());
    env.runUntil([&] {
        return pelk::store().state().videoSubtitleState.aiSubtitleData->enableBilingual != c.enabled;
    });
    // The action names the state being switched to, the opposite of the status in the exposure: an
    // enabled setting reports "close".
    EXPECT_EQ(dataOf("ai_subtitle_bilingual").back()["data"]["action"], c.enabled ? "close" : "open");
}

// GoogleTest accepts only letters, digits and underscores in these generated names, hence case
// names without spaces.
INSTANTIATE_TEST_SUITE_P(
    SubtitleSettings, SubtitleBilingualSwitch,
    ::testing::Values(BilingualCase{"TranslationOff", true, true, false, "开启双语字幕展示"},
                      BilingualCase{"TranslationOn", true, true, true, "关闭双语字幕展示"},
                      BilingualCase{"RemoteSwitchOff", false, true, false, ""},
                      BilingualCase{"OwnLanguage", true, false, false, ""}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
