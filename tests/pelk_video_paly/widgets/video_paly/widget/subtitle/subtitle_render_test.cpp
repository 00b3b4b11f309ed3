/*
 * Checks the subtitle line of the video window from engine event to drawn pixels. Text arrives as
 * a simulated engine event, while the selected track, font size and window state arrive as store
 * actions; the tests then read the line's visibility, geometry and font size. A track has to be
 * selected before the text comes, or the text is dropped. Changing the size also hides the line,
 * so tests send text after the settings they want to see applied.
 */
#include "pelk_video_paly/widgets/video_paly/widget/subtitle/subtitle_render.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_data.h"
#include "tests/pelk_video_paly/biz/subtitle/widgets/subtitle_screen.h"

namespace {

using pelk::SubtitleRender;
using testenv::SubtitleScreen;

class SubtitleLine : public SubtitleScreen {
protected:
    SubtitleRender* line() const { return video->subtitleRender(); }
    // The engine renders `text` for the play position.
    void engineSays(const std::string& text) {
        // The event is addressed to the texture created last, so a player must already be open. A
        // failed assertion leaves only this helper, not the calling test.
        const auto id = env.engine.lastTextureId();
        ASSERT_TRUE(id);
        env.engine.sendEvent(*id, toolkit::Json{{"event", "subtitlesRender"}, {"text", text}});
        // The event has to pass through the engine and the posted work before the line can be
        // examined.
        env.settleEngine();
        toolkit::drainPosted();
        settle();
    }
    // Lists the track and selects it by the same index, since a selection is what lets engine text
    // through.
    void showTrack(std::int64_t index = 2) {
        dispatch(pelk::UpdateInlineSubtitleInfoAction{.subtitleList = {inlineTrack(index, "中文")}});
        dispatch(pelk::UpdateSubtitleSelectAction{.subtitleIndex = index});
    }
};

TEST_F(SubtitleLine, TheEngineTextShowsInARoundedBoxAboveTheBottomAndNeverTakesThePointer) {
    openWithSlice();
    showTrack();
    engineSays("字幕 line");
    ASSERT_TRUE(line()->isShowing());
    EXPECT_EQ(line()->shownText(), "字幕 line");
    EXPECT_TRUE(line()->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QRect box = line()->boxRect();
    // QRect's bottom is the last row inside the box, so adding 1 gives the edge from which the
    // margin is measured.
    EXPECT_EQ(box.bottom() + 1, line()->height() - SubtitleRender::kBottomMargin);
    EXPECT_NEAR(box.center().x(), line()->width() / 2, 1);

    // The box is black at 30 % with 10 px corners: the corner's own pixel stays clear.
    const QImage image = line()->grab().toImage();
    // 12 px from the left is past the 10 px corner, and 3 px from the top stays in the fill. An
    // alpha of 0x4C is 76, about 30 % of 255.
    const QColor inside = image.pixelColor(box.left() + 12, box.top() + 3);
    EXPECT_NEAR(inside.alpha(), 0x4C, 2);
    EXPECT_EQ(inside.red(), 0);
    EXPECT_EQ(image.pixelColor(box.topLeft()).alpha(), 0);
    // Counts bright pixels in the box; each comparison adds 0 or 1. A low threshold is enough to
    // show that text was drawn, whatever the font.
    int white = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) white += image.pixelColor(x, y).lightness() > 200;
    EXPECT_GT(white, 20) << "the text is drawn in white";
}

TEST_F(SubtitleLine, TextWhileNoTrackIsSelectedIsDroppedAndAnEmptyTextShowsNothing) {
    openWithSlice();
    engineSays("stray");
    EXPECT_FALSE(line()->text());
    EXPECT_FALSE(line()->isShowing());
    showTrack();
    EXPECT_FALSE(line()->isShowing()) << "the dropped text does not come back with the track";
    engineSays("");
    EXPECT_FALSE(line()->isShowing());
    engineSays("now");
    EXPECT_TRUE(line()->isShowing());
    // An index of -1 stands for no selected subtitle.
    dispatch(pelk::UpdateSubtitleSelectAction{.subtitleIndex = -1});
    EXPECT_FALSE(line()->isShowing()) << "closing the subtitle removes the line";
}

struct SizeCase {
    const char* name;
    std::string key;
    bool maximised;
    bool bilingual;
    double pixels;
};

class SubtitleLineSize : public SubtitleLine, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SubtitleLineSize, FollowsTheSizeKeyTheWindowAndABilingualAISubtitle) {
    const SizeCase& c = GetParam();
    openWithSlice();
    if (c.bilingual) {
        // One item serves as both the last selection and the translation, and its index 5 is the
        // one selected below, so the bilingual subtitle is the current one.
        auto item = std::make_shared<pelk::AISubtitleItem>("en", "cn");
        item->subtitleInfo->index = 5;
        item->setEnableBilingual(true);
        auto data = std::make_shared<pelk::AISubtitleData>();
        data->lastSelect = item;
        data->transItem = item;
        dispatch(pelk::UpdateAiSubtitleDataAction{.aiSubtitleData = data});
        dispatch(pelk::UpdateSubtitleSelectAction{.subtitleIndex = 5});
    } else {
        showTrack();
    }
    // Size and window state are set before the text, because a later size change would hide the
    // line.
    dispatch(pelk::UpdateSubtitleSettingAction{.subtitleFontSize = c.key});
    dispatch(pelk::UpdateWindowStateAction{.isMaximize = c.maximised});
    engineSays("line");
    EXPECT_EQ(line()->fontSize(), c.pixels);
}

// For "large", maximising raises the size from 38 to 48. A maximised "small" is 18, or 20 when
// bilingual, and an unknown key still gives a usable 28.
INSTANTIATE_TEST_SUITE_P(SubtitleLine, SubtitleLineSize,
                         ::testing::Values(SizeCase{"LargeNormal", "large", false, false, 38},
                                           SizeCase{"LargeMaximised", "large", true, false, 48},
                                           SizeCase{"SmallMaximisedBilingual", "small", true, true, 20},
                                           SizeCase{"SmallMaximised", "small", true, false, 18},
                                           SizeCase{"UnknownKey", "huge", false, false, 28}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SubtitleLine, ANewSizeHidesTheLineUntilTheEngineSendsTheNext) {
    openWithSlice();
    showTrack();
    engineSays("first");
    ASSERT_TRUE(line()->isShowing());
    dispatch(pelk::UpdateSubtitleSettingAction{.subtitleFontSize = "large"});
    EXPECT_FALSE(line()->isShowing());
    engineSays("second");
    EXPECT_TRUE(line()->isShowing());
    EXPECT_EQ(line()->fontSize(), 38);
}

TEST_F(SubtitleLine, AResizeInPictureInPictureLeavesTheLineAlone) {
    openWithSlice();
    showTrack();
    engineSays("kept");
    // Compared by difference, since opening the window and showing the text have already built the
    // line some number of times.
    const int builds = line()->buildCount();
    // The first argument marks picture in picture. There the resize causes no build; the same call
    // with false causes exactly one, and the text stays visible.
    line()->onWindowResized(true, {320, 180});
    EXPECT_EQ(line()->buildCount(), builds);
    line()->onWindowResized(false, {1280, 720});
    EXPECT_EQ(line()->buildCount(), builds + 1);
    EXPECT_TRUE(line()->isShowing());
}

}  // namespace
