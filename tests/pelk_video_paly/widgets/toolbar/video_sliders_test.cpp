/*
 * Checks how the progress bar turns pointer positions, progress reports and buffer events into
 * thumb position, seeks and hover previews. Most tests open a playing video, act on the plain or
 * the sectioned slider, and compare the seconds the video manager announces with those worked out
 * from the pointer's place on the track. Times come in as milliseconds, while seeks and hover
 * times are whole seconds, so half of 61 s is expected as 30. Two tests need no window: one calls
 * the placement function alone, the other feeds a bare bar through the event bus.
 */
#include "pelk_video_paly/component/slider/video_sliders.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <functional>

#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/component/slider/ai_summary_slider.h"
#include "pelk_video_paly/component/slider/slider_preview_box.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/video_actions.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"
#include "toolkit/ui/continuous_slider.h"
#include "vell_video_plugin/core/event_data.h"

using pelk::VideoSliders;
using toolkit::Json;

namespace {

// Writes down the seeks the video manager announces.
struct SeekLog : pelk::VideoManagerEventObserver {
    std::vector<int> seconds;
    // Seeks from another source, or with none given, are dropped, so the list holds just what the
    // slider caused.
    void onWillSeekPos(int s, std::optional<pelk::SeekFrom> from) override {
        if (from == pelk::SeekFrom::sliderbar) seconds.push_back(s);
    }
};

// Data for a 160 × 90 preview with frames at 10 s and 20 s. Its users check the box, its place and
// its time text, not the picture in it.
pelk::SeekPreviewData sprites() {
    pelk::SeekPreviewData data;
    data.totalFrameCount = 4;
    data.frameWidth = 160;
    data.frameHeight = 90;
    data.spriteColumn = 5;
    data.previewSpriteInfos = {{.url = "http://127.0.0.1:1/a.jpg", .frameCount = 2, .times = {10000, 20000}}};
    return data;
}

// A single chapter from 10 s to 30 s, so in a 61 s video the time before and after it belongs to
// no chapter.
std::shared_ptr<const pelk::AISectionSummaryTask> chapters() {
    auto task = std::make_shared<pelk::AISectionSummaryTask>();
    task->taskStatus = pelk::AITaskStatus::success;
    task->data = {{.id = "c1", .start = 10000, .end = 30000, .headline = "开场", .summary = "介绍"}};
    return task;
}

class ProgressBar : public testenv::ToolbarScreen {
public:
    // The media is set before the window opens, replacing the length given in SetUp. The observer
    // joins once playback runs, so the log starts with the test's own actions.
    void open(std::int64_t durationMs = kDurationMs, QSize size = {1200, 678}) {
        env.engine.setMedia({.durationMs = durationMs});
        openAndPlay(size);
        pelk::videoManager().addObserver(&seeks);
    }
    // The log is a member of the fixture, so it leaves the manager's observers before the base
    // class takes the window down and the fixture is destroyed.
    void TearDown() override {
        pelk::videoManager().removeObserver(&seeks);
        ToolbarScreen::TearDown();
    }
    VideoSliders* bar() const { return toolbar()->sliders(); }
    toolkit::ContinuousSlider* slider() const { return bar()->slider(); }
    // Rounds to the nearest pixel. A fraction of 1.0 gives x equal to the width, one past the last
    // pixel, which stands for the very end of the track.
    QPoint at(double fraction) const {
        return {static_cast<int>(std::lround(slider()->width() * fraction)), slider()->height() / 2};
    }
    // A click is a press and a release at one point, that is, a drag of no length. The engine is
    // settled afterwards so that a test can read the outcome at once.
    void clickSlider(double fraction) {
        QTest::mouseClick(slider(), Qt::LeftButton, {}, at(fraction));
        env.settleEngine();
    }
    void hover(int x) { QTest::mouseMove(slider(), QPoint(x, slider()->height() / 2)); }
    // The range is a list of start and end pairs in milliseconds: 30500 is sent as [[0, 30500]].
    static void emitBuffer(std::int64_t endMs) {
        vell::EventData data;
        data.set("bufferRange", Json::array({Json::array({0, endMs})}));
        pelk::eventBus().emit("onBufferUpdate", std::optional<vell::EventData>(data));
    }

    SeekLog seeks;
};

// The name becomes part of the test's name, so it must be unique and made of letters and digits. A
// failed ASSERT inside check leaves just that lambda; the rest of the test body still runs.
struct EdgeCase {
    const char* name;
    std::int64_t durationMs;
    QSize window;
    std::function<void(ProgressBar&)> check;
};

// The cases run one after another on fresh windows, each as its own test.
class ProgressBarEdgeCases : public ProgressBar, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ProgressBarEdgeCases, Hold) {
    open(GetParam().durationMs, GetParam().window);
    GetParam().check(*this);
    // Seeks leave progress reports on their way to the cloud.
    testenv::expectPendingAtEnd();
}

const EdgeCase kEdgeCases[] = {
    {"UnderOneSecondTheThumbStaysAtZeroAndADragEndSeeksZero",
     800,
     {1200, 678},
     [](ProgressBar& t) {
         // The reported length of 900 ms is under one second, so the thumb stays at 0 although the
         // reported position lies far beyond it.
         t.bar()->onDidUpdateProgress(30000, 900);
         EXPECT_EQ(t.bar()->positionValue(), 0.0);
         EXPECT_EQ(t.slider()->value(), 0.0);
         t.clickSlider(0.5);
         // Comparing the whole list also proves that one click announced one seek.
         EXPECT_EQ(t.seeks.seconds, std::vector<int>{0});
     }},
    {"ADragEndAtTheEndSeeksTheEngineDuration",
     61000,
     {1200, 678},
     [](ProgressBar& t) {
         t.clickSlider(1.0);
         EXPECT_EQ(t.seeks.seconds, std::vector<int>{61});
     }},
    {"ADragEndHalfWaySeeksThirtySecondsAndReportsTheSeek",
     61000,
     {1200, 678},
     [](ProgressBar& t) {
         t.clickSlider(0.5);
         EXPECT_EQ(t.seeks.seconds, std::vector<int>{30});
         // The pointer lands on a whole pixel, so the position may miss 50 by a fraction of a
         // percent.
         EXPECT_NEAR(t.bar()->positionValue(), 50.0, 0.2);
         const auto sent = t.dataOf("play_seek");
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0]["data"]["c"], "function");
         EXPECT_EQ(sent[0]["data"]["d"], "seek");
     }},
    {"APreviewOf200PixelsStaysWithin58PixelsOfA600PixelSlider",
     61000,
     {600 + 2 * 58 + 20 + 1, 678},
     [](ProgressBar& t) {
         // The pixel values below hold only for this width, which the window of 737 px is sized to
         // give.
         ASSERT_EQ(t.slider()->width(), 600);
         pelk::videoManager().rawVideoData->seekPreviewData = sprites();
         pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = false});
         t.settle();
         ASSERT_TRUE(t.bar()->previewBox());
         ASSERT_TRUE(t.bar()->previewBox()->hasThumbnail());
         t.hover(1);
         // The box is centred on the pointer, so its left edge would be 1 - 100 = -99, and it is
         // held at -58.
         EXPECT_EQ(t.bar()->previewLeft(), -58);
         t.hover(599);
         // Here 599 - 100 = 499 is held at 600 + 58 - 200 = 458, which lets the box reach 58 px
         // past the slider's right end.
         EXPECT_EQ(t.bar()->previewLeft(), 458);
         t.hover(300);
         EXPECT_EQ(t.bar()->previewLeft(), 200);
         EXPECT_EQ(t.bar()->hoverTime(), 30);
         // The box stands at its place over the slider, 38 px above its bottom.
         auto* box = t.bar()->previewBox();
         const QPoint sliderInWindow = t.slider()->mapTo(t.video.get(), QPoint(0, 0));
         EXPECT_EQ(box->geometry().left(), sliderInWindow.x() + 200);
         EXPECT_EQ(box->geometry().bottom() + 1, sliderInWindow.y() + t.slider()->height() - 38);
         EXPECT_TRUE(box->isShown());
     }},
    {"WithTheControlsHiddenThereIsNoPreviewButADragEndStillSeeks",
     61000,
     {1200, 678},
     [](ProgressBar& t) {
         pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = true});
         t.settle();
         EXPECT_EQ(t.bar()->previewBox(), nullptr);
         t.hover(100);
         EXPECT_EQ(t.bar()->hoverTime(), 0);
         t.clickSlider(0.5);
         EXPECT_EQ(t.seeks.seconds, std::vector<int>{30});
     }},
    {"ASectionedDragHoldsTheThumbAgainstProgressAndSeekNotices",
     61000,
     {1200, 678},
     [](ProgressBar& t) {
         pelk::store().dispatch(
             pelk::AISummaryUpdateAction{.vmSectionSummary = pelk::VMSectionSummary{chapters(), {}}});
         t.env.runUntil([&] { return t.bar()->showsSections(); });
         auto* sections = t.bar()->sectionSlider();
         ASSERT_TRUE(sections->isVisible());
         const int y = sections->height() / 2;
         // A press followed by a move with the button down makes this a drag, which stays open
         // until the release below.
         QTest::mousePress(sections, Qt::LeftButton, {}, QPoint(10, y));
         QTest::mouseMove(sections, QPoint(sections->width() / 4, y));
         ASSERT_TRUE(sections->isDragging());
         const double held = t.bar()->positionValue();
         // Unheld, a report of 50 s out of 61 s would send the thumb to about 82 percent. The seek
         // notice after it names the same second.
         t.bar()->onDidUpdateProgress(50000, 61000);
         t.bar()->onWillSeekPos(50, std::nullopt);
         EXPECT_EQ(t.bar()->positionValue(), held);
         EXPECT_TRUE(t.toolbar()->isDragging());
         QTest::mouseRelease(sections, Qt::LeftButton, {}, QPoint(sections->width() / 4, y));
         t.env.settleEngine();
         // A quarter of 61 s is 15.25 s. The single entry shows that moving during the drag seeks
         // nothing; the notice of 50 went straight to the bar and so is not in the log.
         EXPECT_EQ(t.seeks.seconds, std::vector<int>{15});
         EXPECT_FALSE(t.toolbar()->isDragging());
     }},
    {"BufferedRangeFillsTheStripOnceTheDurationIsKnown",
     61000,
     {1200, 678},
     [](ProgressBar& t) {
         ProgressBar::emitBuffer(30500);
         // The 30500 ms count as 30 whole seconds, hence 30/61 and not 30.5/61.
         EXPECT_NEAR(t.bar()->bufferFraction(), 30.0 / 61.0, 1e-9);
         EXPECT_NEAR(t.bar()->bufferRect().width(), t.slider()->width() * 30.0 / 61.0, 1e-6);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, ProgressBarEdgeCases, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The left edge is compared with its bounds after rounding but returned unrounded when inside
// them: -57.6 rounds to -58 and becomes the bound, while -57.4 rounds to -57 and is kept as it is.
TEST(ProgressBarPlacement, ALeftEdgeIsRoundedOnlyToDecideItsBound) {
    struct Case {
        double left;
        double placed;
    };
    for (const Case c : {Case{-57.6, -58}, Case{-57.4, -57.4}, Case{-100, -58}, Case{457.5, 458},
                         Case{457.4, 457.4}, Case{600, 458}, Case{12.3, 12.3}}) {
        SCOPED_TRACE(c.left);
        EXPECT_DOUBLE_EQ(VideoSliders::boundary(c.left, -58, 458), c.placed);
    }
}

// With no video opened there is no length to divide by, so the fraction and the width must be
// plain zeros.
TEST(ProgressBarBuffer, BeforeTheDurationIsKnownTheBufferStripIsEmpty) {
    VideoSliders bar([](bool) {});
    bar.resize(700, VideoSliders::kHeight);
    vell::EventData data;
    data.set("bufferRange", Json::array({Json::array({0, 5000})}));
    pelk::eventBus().emit("onBufferUpdate", std::optional<vell::EventData>(data));
    EXPECT_EQ(bar.bufferFraction(), 0.0);
    EXPECT_EQ(bar.bufferRect().width(), 0.0);
}

TEST_F(ProgressBar, SavingTheChapterSettingOffBringsThePlainBarBack) {
    open();
    pelk::store().dispatch(
        pelk::AISummaryUpdateAction{.vmSectionSummary = pelk::VMSectionSummary{chapters(), {}}});
    env.runUntil([&] { return bar()->showsSections(); });
    EXPECT_FALSE(slider()->isVisible());
    EXPECT_EQ(countOf("preview_ai_section"), 1);

    auto setting = pelk::VideoUserSetting();
    setting.enableShowSliderSection = false;
    setting.enableShowSliderNoteMark = false;
    // Hands the bar the changed setting directly, as its observer call, and the switch is expected
    // at once, without settling.
    bar()->onVideoUserSettingManagerSettingChange(setting);
    EXPECT_FALSE(bar()->showsSections());
    EXPECT_TRUE(slider()->isVisible());
    // The sectioned slider still exists here and is merely hidden.
    EXPECT_FALSE(bar()->sectionSlider()->isVisible());

    setting.enableShowSliderSection = true;
    bar()->onVideoUserSettingManagerSettingChange(setting);
    EXPECT_TRUE(bar()->showsSections());
    // The bar itself has already switched back; settling is for the report counted next.
    settle();
    EXPECT_EQ(countOf("preview_ai_section"), 2) << "each time the sectioned bar replaces the plain one";
}

// The frame count replaces the one from sprites(), so zero stands for a video without frames even
// though a sheet is still listed.
struct PreviewCase {
    const char* name;
    bool switchOn;
    int totalFrameCount;
    bool thumbnail;
};

// Whether the hover preview holds a frame or only the time label.
class PreviewFrames : public ProgressBar, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewFrames, HoverShowsAFrameOnlyWhenThereAreFramesAndTheSwitchIsOn) {
    const auto& c = GetParam();
    // The switch is read once, at the first hover preview.
    if (!c.switchOn) {
        // Has to be in place before the first hover. The cases with the switch on set nothing and
        // rely on the default.
        pelk::CMSService::shared().setData({{"cloud_video_preview_thumbnail_enable",
                                             Json::array({{{"items", Json::array({{{"value", false}}})}}})}});
    }
    open();
    auto data = sprites();
    data.totalFrameCount = c.totalFrameCount;
    pelk::videoManager().rawVideoData->seekPreviewData = data;
    pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = false});
    settle();
    // The first move lays the box out; the second is measured against it.
    hover(slider()->width() / 2 - 1);
    hover(slider()->width() / 2);
    auto* box = bar()->previewBox();
    ASSERT_TRUE(box && box->isShown());
    EXPECT_EQ(box->hasThumbnail(), c.thumbnail);
    EXPECT_EQ(box->timeText(), QStringLiteral("00:30"));
    if (!c.thumbnail) {
        EXPECT_EQ(box->height(), 30) << "the time label alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PreviewFrames,
                         ::testing::Values(PreviewCase{"FramesAndTheSwitchOn", true, 4, true},
                                           PreviewCase{"NoFrames", true, 0, false},
                                           PreviewCase{"TheSwitchOff", false, 4, false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
