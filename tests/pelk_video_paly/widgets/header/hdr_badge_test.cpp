/*
 * Checks the HDR badge of the title bar, from the text and rules of the mode flags to the switch
 * seen by the user. The screen tests feed engine status reports through the video manager's
 * observers and then compare the badge, toast, statistics, monitor records and engine option. A
 * tap only asks for the switch; its outcome is announced when the next status arrives. One fixture
 * sets the platform to Windows, while the last test keeps the base fixture's platform and gets a
 * mark without a switch.
 */
#include "pelk_video_paly/widgets/video_paly/header/hdr_badge.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/widgets/video_paly/header/hdr_mode.h"
#include "tests/pelk_video_paly/support/custom_records.h"
#include "tests/pelk_video_paly/widgets/header/header_screen.h"
#include "toolkit/core/platform.h"
#include "toolkit/ui/tooltip.h"

using pelk::HDRMode;

namespace {

constexpr const char* kEnhancement = "rw.instance.enable_hdr_enhancement_auto";

TEST(HdrModeText, WritesEachFlagAndLeavesTheHintOut) {
    // An unset flag is written as null, which keeps it apart from false. enableShowHDRTips is set
    // here but must be missing from the text.
    HDRMode mode{.switchRequestHDR = std::nullopt,
                 .contentSupportHDR = true,
                 .deviceSupportHDR = false,
                 .playingInHDR = false,
                 .readyForHDR = true,
                 .enableShowHDRTips = true};
    EXPECT_EQ(mode.toString(),
              "HDRMode{switchRequestHDR: null, contentSupportHDR: true, deviceSupportHDR: false, "
              "playingInHDR: false, readyForHDR: true}");
    EXPECT_FALSE(mode.isHDR());
    // Content support alone is not enough for isHDR; the device flag turns it true. With no switch
    // requested, shouldPlayingInHDR stays false even then.
    mode.deviceSupportHDR = true;
    EXPECT_TRUE(mode.isHDR());
    EXPECT_FALSE(mode.shouldPlayingInHDR());
    EXPECT_EQ(mode.switchResult(), "success");
    // Without a known playing state there is no result to report, so the text is empty.
    mode.playingInHDR = std::nullopt;
    EXPECT_EQ(mode.switchResult(), "");
}

// The title bar of a cloud video with the Windows HDR flavour, on a capable display.
class HdrBadgeScreen : public testenv::HeaderScreen {
public:
    // The platform must be set before the base SetUp runs, so that the screen is built for
    // Windows.
    void SetUp() override {
        toolkit::setPlatformForTesting(toolkit::Platform::windows);
        HeaderScreen::SetUp();
    }
    pelk::HdrBadge* badge() const { return header()->badge(); }
    // Ready comes before playing here, the reverse of their order in HDRMode. For example,
    // status(false, true, true, true, false) means HDR content on a capable, ready device that is
    // not yet playing in HDR.
    void status(bool request, bool content, bool device, bool ready, bool playing) {
        pelk::videoManager().notifyObserver([&](pelk::VideoManagerEventObserver& o) {
            o.onHDRStatusChange(request, content, device, ready, playing);
        });
        settle();
        testenv::clock().advance(0);
    }
    // Empty when the option has never been set, which the tests tell apart from an explicit "0".
    std::string enhancement() {
        const auto& options = env.engine.globalOptions();
        const auto it = options.find(kEnhancement);
        return it == options.end() ? std::string() : it->second;
    }
    // Counts writes rather than reading the value, since setting "1" twice would look the same in
    // enhancement().
    int enhancementSets() {
        int n = 0;
        for (const auto& call : env.engine.callsOf("setGlobalOption"))
            n += call.arguments.value("key", "") == kEnhancement;
        return n;
    }
    // A toast counts only while it is showing, so an expired one reads as empty.
    std::string toast() {
        const auto& current = pelk::Toast::instance().current();
        return current && pelk::Toast::instance().showing() ? current->text : std::string();
    }
    // Keeps the records whose arg1 is function_hdr and returns their inner data; kind selects
    // exposures, clicks or other events.
    std::vector<toolkit::Json> hdrRecords(const char* kind) {
        std::vector<toolkit::Json> found;
        for (const auto& r : env.shell.requests(kind))
            if (r["data"].value("arg1", "") == "function_hdr") found.push_back(r["data"]["data"]);
        return found;
    }
    testenv::MonitorRecords monitor;
};

TEST_F(HdrBadgeScreen, HdrContentShowsTheSwitchWithItsHintUntilTheFirstSwitch) {
    openAndPlay({1200, 678});
    EXPECT_TRUE(badge()->isHidden());
    status(false, true, true, true, false);
    ASSERT_TRUE(badge()->isVisible());
    EXPECT_EQ(badge()->geometry().topLeft(), QPoint(20, 52));
    EXPECT_EQ(badge()->mark()->size(), QSize(64, 32));
    EXPECT_TRUE(badge()->icon().endsWith("video_player_sdr.svg"));
    EXPECT_EQ(badge()->tooltip()->text(), QStringLiteral("开启HDR"));
    EXPECT_TRUE(badge()->hint()->isVisible());
    // QRect's bottom() is one less than y plus height, so 1 is added to get the real lower edge,
    // 64.
    EXPECT_EQ(badge()->hint()->geometry().bottom() + 1, 40 + 24);
    EXPECT_EQ(countOf("hdr_intro_bubble"), 1);
    const auto exposures = hdrRecords("fact.exposure");
    ASSERT_EQ(exposures.size(), 1u);
    EXPECT_EQ(exposures[0]["hdr_qualified"], "1");
    EXPECT_EQ(exposures[0]["switch_name"], "SDR");
    // Beside the mark and the hint the video keeps its clicks.
    EXPECT_TRUE(videoTakes(QPoint(20 + 100, 52 + 10)));

    // Two quick taps: one switch.
    tap(badge()->mark());
    // Both taps are recorded as clicks, but the engine option is written once.
    tap(badge()->mark());
    const auto clicks = hdrRecords("fact.click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0]["switch_to"], "HDR");
    EXPECT_EQ(enhancement(), "1");
    EXPECT_EQ(enhancementSets(), 1);
    testenv::waitFor(pelk::videoManager().settingManager->setting());

    // The engine now confirms the request, and only this brings the toast, the success record and
    // the new icon.
    status(true, true, true, true, true);
    EXPECT_EQ(toast(), "HDR效果已开启");
    const auto custom = hdrRecords("fact.others");
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0]["switch_to"], "HDR");
    EXPECT_EQ(custom[0]["switch_result"], "success");
    EXPECT_EQ(monitor.named("HDR开启成功").size(), 1u);
    EXPECT_TRUE(badge()->icon().endsWith("video_player_hdr.svg"));
    EXPECT_EQ(badge()->tooltip()->text(), QStringLiteral("关闭HDR"));
    EXPECT_TRUE(badge()->hint()->isHidden()) << "the first switch retires the hint";
}

TEST_F(HdrBadgeScreen, ASwitchTheDisplayCannotShowSaysSo) {
    openAndPlay({1200, 678});
    status(false, true, true, true, false);
    tap(badge()->mark());
    // Requested and ready but not playing in HDR: this combination gives the message about the
    // display.
    status(true, true, true, true, false);
    EXPECT_EQ(toast(), "HDR效果已关闭,当前显示器不支持");
}

TEST_F(HdrBadgeScreen, WithoutSupportATapOnlyToastsAndReports) {
    openAndPlay({1200, 678});
    // HDR content alone keeps the badge visible; without device support the hint is hidden and a
    // tap leaves the engine option unset.
    status(false, true, false, true, false);
    ASSERT_TRUE(badge()->isVisible());
    EXPECT_TRUE(badge()->hint()->isHidden());
    tap(badge()->mark());
    EXPECT_EQ(toast(), "当前设备不支持切换为HDR效果");
    EXPECT_EQ(hdrRecords("fact.click").size(), 1u);
    EXPECT_EQ(enhancement(), "");
}

TEST_F(HdrBadgeScreen, ABrokenHdrPathTurnsTheEnhancementOffWithoutAReload) {
    openAndPlay({1200, 678});
    // Opening the video may already have set a source, so the count is compared with this one
    // rather than with zero.
    const auto sourcesBefore = env.engine.callsOf("setDataSource").size();
    // HDR is requested on a capable device, but ready is false, which is what switches the
    // enhancement off.
    status(true, true, true, false, false);
    EXPECT_EQ(enhancement(), "0");
    EXPECT_FALSE(testenv::waitFor(pelk::videoManager().settingManager->setting())->enableShowHDREnhancement);
    EXPECT_EQ(env.engine.callsOf("setDataSource").size(), sourcesBefore);
    const auto failures = monitor.named("HDR崩溃关闭");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0].success);
    EXPECT_TRUE(badge()->isVisible()) << "the status still updates the badge";
}

TEST_F(HdrBadgeScreen, ANewFileHidesTheBadgeUntilItsStatus) {
    openAndPlay({1200, 678});
    status(false, true, true, true, false);
    ASSERT_TRUE(badge()->isVisible());
    // Announces new file information without a new status, so the badge must not keep showing the
    // previous file's state.
    pelk::videoManager().notifyDidUpdateFileInfo();
    settle();
    EXPECT_TRUE(badge()->isHidden());
    EXPECT_FALSE(pelk::store().state().video.sdrMode);
}

// Linux takes the macOS HDR flavour: a plain mark that does nothing.
using HdrMarkScreen = testenv::HeaderScreen;

TEST_F(HdrMarkScreen, TheMacHdrFlavourShowsAPlainMarkThatStays) {
    openAndPlay({1200, 678});
    // As the playback control sets it from the engine's metadata.
    pelk::store().dispatch(pelk::UpdateHDRModeAction{.sdrMode = true});
    settle();
    auto* badge = header()->badge();
    ASSERT_TRUE(badge->isVisible());
    EXPECT_TRUE(badge->icon().endsWith("video_player_hdr.svg"));
    EXPECT_TRUE(badge->tooltip()->text().isEmpty());
    // A status without the engine's HDR path switches nothing off and keeps the mark.
    pelk::videoManager().notifyObserver(
        [](pelk::VideoManagerEventObserver& o) { o.onHDRStatusChange(false, false, false, false, false); });
    settle();
    testenv::clock().advance(0);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_TRUE(badge->hint()->isHidden());
    tap(badge->mark());
    EXPECT_EQ(countOf("function_hdr"), 1) << "only the mark's exposure";
    // Looks for the key itself, so even an option written with an empty value would fail.
    EXPECT_TRUE(env.engine.globalOptions().find(kEnhancement) == env.engine.globalOptions().end());
}

}  // namespace
