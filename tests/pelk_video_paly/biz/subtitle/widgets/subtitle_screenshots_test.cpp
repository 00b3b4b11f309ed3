/*
 * Fills the store with tracks, files and AI languages, brings the subtitle line or one pop-up
 * level after another onto the playing video, and takes a named picture of each. The pictures are
 * not compared with stored ones: the line is checked by the position of its box, the levels by how
 * many pixels have the panel's fill colour. The clock has to pass the pop-up's animation before a
 * level is pictured.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "pelk_video_paly/biz/subtitle/widgets/subtitle_ai_translate_widget.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_settings_widget.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_track_panels.h"
#include "pelk_video_paly/widgets/video_paly/widget/subtitle/subtitle_render.h"
#include "tests/pelk_video_paly/biz/subtitle/widgets/subtitle_screen.h"
#include "tests/pelk_video_paly/support/screenshot.h"

// The subtitle line and the levels of the subtitle pop-up over the playing video, on
// the offscreen platform; with PELK_SCREENSHOT_DIR set each picture is left there for
// review (scripts/screenshots.sh does so).
namespace {

class SubtitleScreenshots : public testenv::SubtitleScreen {
protected:
    QImage shot(const char* state) { return testenv::screenshot(video.get(), state); }
    // Gives each level something to show. openWithSlice() has to come first, since its reset would
    // wipe whatever was dispatched before it.
    void withTracks() {
        openWithSlice();
        dispatch(pelk::UpdateInlineSubtitleInfoAction{
            .subtitleList = {inlineTrack(2, "中文"), inlineTrack(3, "English"), inlineTrack(4, "日本語")}});
        dispatch(pelk::UpdateExtenalSubtitleInfoAction{
            .subtitleList = {externalFile("drive_s1", "第一集 海边.srt"),
                             externalFile("drive_s2", "第二集 山路.srt"),
                             externalFile("drive_s3", "花絮 一个很长很长很长的字幕文件名字.ass")},
            .page = 1});
        auto data = std::make_shared<pelk::AISubtitleData>();
        data->serverDefaultLang = "en";
        data->supportLangs = {"cn", "en", "ja"};
        // "ko" can be translated to but is missing from supportLangs, so the two lists differ.
        data->supportTranslate = {"cn", "en", "ja", "ko"};
        dispatch(pelk::UpdateAiSubtitleDataAction{.aiSubtitleData = data});
        dispatch(pelk::UpdateSubtitleSelectAction{.subtitleIndex = 2});
    }
    // Most of the pop-up's rectangle is its frosted fill.
    void expectPanelDrawn(const QImage& image) {
        const QRect panel = control()->popover()->contentGeometry();
        ASSERT_TRUE(panel.isValid());
        const QColor fill = QColor::fromRgb(pelk::FrostedGlass::kFill);
        int near = 0;
        for (int y = panel.top(); y <= panel.bottom(); ++y) {
            for (int x = panel.left(); x <= panel.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts when all three channels are less than 16 from the fill, which
                // leaves out text and icons in other colours.
                near += std::abs(c.red() - fill.red()) < 16 && std::abs(c.green() - fill.green()) < 16 &&
                        std::abs(c.blue() - fill.blue()) < 16;
            }
        }
        // More than a sixth of the area must match: a panel of 186 by 300 has 55800 pixels and
        // needs over 9300.
        EXPECT_GT(near, panel.width() * panel.height() / 6);
    }
};

TEST_F(SubtitleScreenshots, LineOverTheVideo) {
    withTracks();
    const auto id = env.engine.lastTextureId();
    ASSERT_TRUE(id);
    env.engine.sendEvent(*id, toolkit::Json{{"event", "subtitlesRender"},
                                            {"text",
                                             "字幕 over the picture, long enough to show how a line wraps "
                                             "when the speaker goes on and on without a pause"}});
    // The event has to pass through the engine, the posted calls and the widgets before the
    // picture, or the line would not be laid out yet.
    env.settleEngine();
    toolkit::drainPosted();
    settle();
    const QImage image = shot("subtitle_line");
    const QRect box = video->subtitleRender()->boxRect().translated(video->subtitleRender()->pos());
    ASSERT_TRUE(box.isValid());
    // QRect's bottom() is the last row inside, so 1 is added on both sides to compare edges: the
    // box ends 80 px above the renderer's lower edge.
    EXPECT_EQ(box.bottom() + 1, video->subtitleRender()->geometry().bottom() + 1 - 80);
}

TEST_F(SubtitleScreenshots, PanelLevels) {
    withTracks();
    // hoverButton() runs the opening animation itself; the later level changes advance the clock
    // on their own.
    hoverButton();
    expectPanelDrawn(shot("subtitle_panel"));
    tap(view<pelk::SubtitleMainPanel>()->entry(QStringLiteral("外挂字幕")));
    testenv::clock().advance(pelk::Popover::kAnimationMs);
    expectPanelDrawn(shot("subtitle_files"));
    // The header leads back to the main level, where the AI entry is.
    tap(view<pelk::SubtitleExtenalPanel>(), view<pelk::SubtitleExtenalPanel>()->headerRect().center());
    tap(view<pelk::SubtitleMainPanel>()->entry(QStringLiteral("AI字幕")));
    testenv::clock().advance(pelk::Popover::kAnimationMs);
    ASSERT_TRUE(view<pelk::SubtitleAITranslateWidget>());
    expectPanelDrawn(shot("subtitle_ai_level"));
    // From here the control's handlers are called directly, so the language list and the settings
    // open without a return to the main level.
    control()->onReselectTranslateClicked();
    testenv::clock().advance(pelk::Popover::kAnimationMs);
    expectPanelDrawn(shot("subtitle_language_list"));
    control()->onSubtitleSettingsClicked();
    testenv::clock().advance(pelk::Popover::kAnimationMs);
    ASSERT_TRUE(view<pelk::SubtitleSettingsWidget>());
    expectPanelDrawn(shot("subtitle_settings"));
}

}  // namespace
