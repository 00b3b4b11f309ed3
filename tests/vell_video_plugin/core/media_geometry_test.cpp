/*
 * Checks the pure helpers behind time labels and video layout, and the copying of a source, with
 * no engine or clock involved. Labels and box fitting run from tables whose loops print the
 * failing value. The fitting table chains two helpers, because the offset is worked out from the
 * size that getTxSize has just returned.
 */
#include "vell_video_plugin/core/media_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vell_video_plugin/model/video_source.h"

using namespace vell;

// A Duration counts microseconds, and the label cuts fractions instead of rounding, so 59.999 s
// reads 00:59. 3599 s still has no hour part, while 3725 s gives an unpadded one, 1:02:05.
TEST(Duration2String, WritesMinutesSecondsAndHoursWithoutLeadingZero) {
    const struct {
        Duration in;
        const char* text;
    } cases[] = {
        {Duration(0), "00:00"},           {seconds(65), "01:05"},     {seconds(3725), "1:02:05"},
        {seconds(36000), "10:00:00"},     {seconds(59.999), "00:59"}, {seconds(3599), "59:59"},
        {milliseconds(-1), "-: negtive"}, {Duration(-500), "00:00"},  // -0.5 ms truncates to 0 ms
    };
    for (const auto& c : cases) EXPECT_EQ(duration2String(c.in), c.text) << c.in.count() << " us";
}

TEST(GetAspectRatio, PrefersAGivenRatioAndFallsBackToTheVideoSize) {
    const auto box = BoxConstraints::tight(800, 450);
    EXPECT_DOUBLE_EQ(getAspectRatio(box, 1.5, std::nullopt), 1.5);
    // An infinite ratio with no video size falls back to the box: 800 / 450 = 1.778.
    EXPECT_NEAR(getAspectRatio(box, kInfinity, std::nullopt), 1.778, 0.001);
    EXPECT_DOUBLE_EQ(getAspectRatio(box, std::nullopt, Size{0, 0}), 1.0);
    EXPECT_DOUBLE_EQ(getAspectRatio(box, std::nullopt, std::nullopt), 1.0);
    EXPECT_DOUBLE_EQ(getAspectRatio(box, std::nullopt, Size{640, 0}), 1.0);
    // A negative ratio is not a ratio: the size decides.
    EXPECT_DOUBLE_EQ(getAspectRatio(box, -2.0, Size{400, 200}), 2.0);
    // NaN is handed back although a usable size is given. It compares unequal even to itself,
    // hence isnan.
    EXPECT_TRUE(std::isnan(getAspectRatio(box, std::nan(""), Size{400, 200})));
}

TEST(GetTxSize, FitsTheVideoInsideTheBoxAndCentresIt) {
    const struct {
        BoxConstraints box;
        double ratio;
        Size size;
        Offset offset;
    } cases[] = {
        {BoxConstraints::tight(1000, 1000), 16.0 / 9.0, {1000, 563}, {0, 218.5}},
        {BoxConstraints::tight(1000, 500), 9.0 / 16.0, {282, 500}, {359, 0}},
        {BoxConstraints::tight(800, 450), 16.0 / 9.0, {800, 450}, {0, 0}},
        // An unbounded width takes the height first.
        {BoxConstraints{0, kInfinity, 0, 300}, 2.0, {600, 300}, {kInfinity, 0}},
    };
    for (const auto& c : cases) {
        // Sizes are rounded up to whole pixels: 500 * 9 / 16 = 281.25 becomes 282, and the offset
        // is half of what is left, (1000 - 282) / 2 = 359.
        const auto size = getTxSize(c.box, VideoTextureFit{c.ratio, 1.0}, std::nullopt);
        EXPECT_EQ(size, c.size) << size.width << "x" << size.height;
        EXPECT_EQ(getTxOffset(c.box, size), c.offset);
    }
}

TEST(GetTxSize, NegativeSizeFactorsCoverOrFitOneSide) {
    const auto box = BoxConstraints::tight(1000, 1000);
    // With ratio 2 in a square box, -0.5 fills both sides, -1.5 matches the width and -2.5 the
    // height. A positive factor scales the fitted 1000x500 instead.
    const VideoTextureFit cover{2.0, -0.5};
    EXPECT_EQ(getTxSize(box, cover, std::nullopt), (Size{2000, 1000}));
    const VideoTextureFit toWidth{2.0, -1.5};
    EXPECT_EQ(getTxSize(box, toWidth, std::nullopt), (Size{1000, 500}));
    const VideoTextureFit toHeight{2.0, -2.5};
    EXPECT_EQ(getTxSize(box, toHeight, std::nullopt), (Size{2000, 1000}));
    const VideoTextureFit half{2.0, 0.5};
    EXPECT_EQ(getTxSize(box, half, std::nullopt), (Size{500, 250}));
}

TEST(GetTxSize, UsesTheVideoSizeWhenTheFitHasNoRatio) {
    EXPECT_EQ(getTxSize(BoxConstraints::tight(1000, 1000), {}, Size{1920, 1080}), (Size{1000, 563}));
}

TEST(VideoSourceCopyWith, ReplacesOnlyMuteAndKeepsTheRest) {
    VideoSource s;
    s.title = "t";
    s.url = "https://h/v.m3u8";
    s.type = DataSourceType::file;
    s.headers = StringMap{{"Referer", "x"}};
    s.start = 42;
    s.options = {{"rw.instance.cache_key", "k"}};
    s.mute = false;
    s.panelType = PanelType::noPanel;
    const auto muted = s.copyWith(true);
    EXPECT_EQ(muted.mute, true);
    // A copy without an argument keeps the mute flag it finds.
    const auto kept = muted.copyWith();
    EXPECT_EQ(kept.mute, true);
    auto expected = s;
    // The panel type is not carried over: a copy of a noPanel source comes back with defaultPanel.
    expected.panelType = PanelType::defaultPanel;
    EXPECT_EQ(s.copyWith(), expected);
    EXPECT_EQ(s.copyWith(false), expected);
}
