/*
 * Follows a click on a row of the clarity list to its outcome: a switch, a toast, a fresh play
 * request or the purchase page. The tests build clarities with clarity(), put them into the store
 * with setClarities(), hover the label to open the list and tap a row. What happens depends on the
 * tapped item's status, address and access rights, so each test varies just those. The outcome is
 * read from the reported event, the toast, the server's or shell's requests and the current index
 * in the store, which must stay put when nothing was switched.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/component/choice_list.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/widgets/video_paly/dovr_toast.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/resolution_entry.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/resolution_list.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"

namespace {

using pelk::Popover;
using pelk::ResolutionEntry;
using pelk::VideoList;

// The defaults describe a clarity that can be played at once: finished, permitted and with an
// address. Each test names only what departs from that. Without a url videoInfo stays unset, and
// an empty member leaves memberRight unset.
VideoList clarity(const std::string& key, const std::string& status = "success", bool hasUrl = true,
                  bool accessable = true, const std::string& right = "normal",
                  const std::string& member = "") {
    VideoList item;
    item.resolution = key;
    item.transStatus = status;
    item.accessable = accessable;
    item.right = right;
    item.supportsFormat = "h264";
    if (!member.empty()) item.memberRight = member;
    if (hasUrl) {
        item.videoInfo = pelk::VideoInfo{};
        item.videoInfo->url = "http://127.0.0.1:1/media/" + key + ".mp4";
    }
    return item;
}

class ResolutionControl : public testenv::ToolbarScreen {
protected:
    ResolutionEntry* entry() const {
        return static_cast<ResolutionEntry*>(
            toolbar()->controlBar()->view(pelk::ControlBarPlace::ResolutionEntry));
    }
    void setClarities(std::vector<VideoList> data, int current) {
        // The action carries the cookies along with the clarities, so the present ones are read
        // first and handed back. The play under way then keeps them when its clarities are
        // replaced.
        const std::string cookies = pelk::store().state().video.playCookies;
        pelk::store().dispatch(pelk::UpdatePlayDataAction{
            .data = std::move(data), .defaultIdx = current, .playCookies = cookies});
        settle();
    }
    void hoverLabel() {
        QTest::mouseMove(video->windowHandle(), {5, 5});
        QTest::mouseMove(video->windowHandle(), inWindow(entry(), entry()->rect().center()));
        testenv::clock().advance(Popover::kAnimationMs);
    }
    // Null while the popover has no content, so hoverLabel() comes before tapRow(), which uses the
    // result unchecked.
    pelk::ChoiceList* rows() const {
        auto* list = entry()->popover()->content();
        return list ? list->findChild<pelk::ChoiceList*>() : nullptr;
    }
    void tapRow(int index) {
        QTest::mouseClick(rows(), Qt::LeftButton, {}, rows()->boxRect(index).center());
        settle();
    }
    // Without a toast this is an empty string, so a missing toast fails the comparison and nothing
    // is dereferenced.
    std::string lastToast() const {
        const auto& toast = pelk::Toast::instance().current();
        return toast ? toast->text : "";
    }
};

TEST_F(ResolutionControl, OneClarityIsNoControlAndTwoAreAListWithTheCurrentHighlighted) {
    openAndPlay();
    setClarities({clarity("high")}, 0);
    EXPECT_TRUE(entry()->isAbsent());
    EXPECT_EQ(entry()->width(), 0);
    // A list created while the store holds a single clarity takes no height either.
    pelk::ResolutionList lonely;
    EXPECT_EQ(lonely.height(), 0);

    setClarities({clarity("super"), clarity("high")}, 1);
    EXPECT_EQ(entry()->label(), QString::fromUtf8("高清"));
    EXPECT_EQ(entry()->size(), QSize(46, 32));
    hoverLabel();
    ASSERT_TRUE(rows());
    ASSERT_EQ(rows()->rows().size(), 2u);
    EXPECT_EQ(rows()->rows()[0].text, QString::fromUtf8("超清"));
    EXPECT_FALSE(rows()->rows()[0].selected);
    EXPECT_TRUE(rows()->rows()[1].selected);
    // Two rows of 40 px and 8 px more make a height of 88.
    EXPECT_EQ(entry()->popover()->contentGeometry().size(), QSize(98, 2 * 40 + 8));
}

TEST_F(ResolutionControl, TheLabelIsTheShortNameTheRowTheListsName) {
    openAndPlay();
    setClarities({clarity("4k", "success", true, true, "normal", "svip"), clarity("high")}, 0);
    // The control has room for the short form "4K" only, while the row for the same key spells out
    // the longer name.
    EXPECT_EQ(entry()->label(), "4K");
    hoverLabel();
    EXPECT_EQ(rows()->rows()[0].text, QString::fromUtf8("无损4K"));
    // The top tier's clarity is gold whoever watches.
    EXPECT_EQ(rows()->rows()[0].color, QColor::fromRgba(0xFFFFE1A6));
    EXPECT_EQ(rows()->rows()[1].color, QColor(Qt::white));
    // For a key it does not know the label falls back to the general word for picture quality,
    // whereas resolutionLabel() returns the key unchanged.
    setClarities({clarity("8k"), clarity("high")}, 0);
    EXPECT_EQ(entry()->label(), QString::fromUtf8("画质"));
    EXPECT_EQ(pelk::resolutionLabel("8k"), "8k") << "an unknown key shows as itself";
}

TEST_F(ResolutionControl, TheCurrentRowAndAClickBeforeThePlayerIsPreparedSendNothing) {
    openAndPlay();
    setClarities({clarity("super"), clarity("high")}, 1);
    hoverLabel();
    // Row 1 is already the current clarity, so the tap has nothing to change or report.
    tapRow(1);
    EXPECT_EQ(countOf("resolution_panel_change"), 0);
    const std::vector<VideoList> data{clarity("super"), clarity("high")};
    env.run(pelk::videoManager().destroy());
    // With the player destroyed the click handler is called directly, for index 0. That is not the
    // current clarity, so the silence comes from the missing player and not from the rule for the
    // current row.
    pelk::onResolutionClick(0, data, false, "drive_v4");
    EXPECT_EQ(countOf("resolution_panel_change"), 0);
}

// The parameter pairs a transcoding status with the toast text expected for it.
class UnfinishedClarity : public ResolutionControl,
                          public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(UnfinishedClarity, IsToastedNotSwitched) {
    const auto [status, message] = GetParam();
    openAndPlay();
    setClarities({clarity("super", status, false), clarity("high")}, 1);
    // Opening the video may already have set a source, so the count is taken before the tap and
    // compared afterwards.
    const auto sources = env.engine.callsOf("setDataSource").size();
    hoverLabel();
    tapRow(0);
    const auto sent = dataOf("resolution_panel_change");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["resolution_change_result"], "trans_fail");
    EXPECT_EQ(sent[0]["data"]["resolution_change_hasurl"], "0");
    EXPECT_EQ(sent[0]["data"]["resolution_list"], "super|high");
    EXPECT_EQ(sent[0]["data"]["resolution_num"], 2);
    // resolution_name is the clarity playing at the time of the tap and resolution_change_name the
    // one asked for.
    EXPECT_EQ(sent[0]["data"]["resolution_name"], "high");
    EXPECT_EQ(sent[0]["data"]["resolution_change_name"], "super");
    EXPECT_EQ(sent[0]["data"]["trans_status"], status);
    EXPECT_EQ(sent[0]["data"]["position"], "side");
    EXPECT_EQ(lastToast(), message);
    // The engine's outstanding work is finished first, since a switch that arrived late would
    // otherwise escape the count.
    env.settleEngine();
    EXPECT_EQ(env.engine.callsOf("setDataSource").size(), sources);
    EXPECT_EQ(pelk::store().state().video.defaultIdx, 1);
}

// The messages are compared character by character, and their commas differ: the first text has an
// ASCII comma, the second a full-width one.
INSTANTIATE_TEST_SUITE_P(Statuses, UnfinishedClarity,
                         ::testing::Values(std::pair{"transcoding", "视频正在转码中,请稍后再试"},
                                           std::pair{"fail", "转码失败，无法播放"}));

TEST_F(ResolutionControl, TheFreeAllowanceSwitchesThroughAFreshPlayRequest) {
    openAndPlay();
    // "super" is not accessible, but its right is "free_limit", and that sends the tap to a new
    // play request instead of the purchase page.
    setClarities({clarity("super", "success", true, false, "free_limit"), clarity("high")}, 1);
    hoverLabel();
    tapRow(0);
    // Opening the video can make a play request of its own, so the wait looks for one whose body
    // mentions the free allowance.
    env.runUntil([&] {
        for (const auto& r : env.cloud.server.requests())
            if (r.path == "/1/clouddrive/file/v2/play" && r.body.contains("free_limit")) return true;
        return false;
    });
    EXPECT_EQ(env.baseParam("b_from"), "103005");
    EXPECT_EQ(countOf("resolution_panel_pay"), 0);
    bool freeRequest = false;
    // The wait was content with the word anywhere in the body. Here the body is parsed and
    // use_right itself must hold it.
    for (const auto& r : env.cloud.server.requests())
        if (r.path == "/1/clouddrive/file/v2/play")
            freeRequest = freeRequest ||
                          toolkit::Json::parse(r.body.toStdString(), nullptr, false).value("use_right", "") ==
                              "free_limit";
    EXPECT_TRUE(freeRequest);
}

TEST_F(ResolutionControl, AClarityTheUserMayNotPlayOpensThePurchasePage) {
    openAndPlay();
    // Compared with the free allowance only the rights differ: no access and "svip" as the
    // required right lead to payment.
    setClarities({clarity("4k", "success", false, false, "svip", "svip"), clarity("high")}, 1);
    hoverLabel();
    tapRow(0);
    const auto sent = dataOf("resolution_panel_change");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["resolution_change_result"], "paypanel");
    EXPECT_EQ(countOf("resolution_panel_pay"), 1);
    const auto pay = env.shell.requests("sys.evokeMainWindow");
    ASSERT_EQ(pay.size(), 1u);
    // The request is searched as compact JSON text, so it does not matter how deep the entry is
    // nested.
    EXPECT_NE(pay[0].dump().find("\"entry\":\"video_quality\""), std::string::npos) << pay[0].dump();
    EXPECT_EQ(pelk::store().state().video.defaultIdx, 1);
}

TEST_F(ResolutionControl, AClarityWithoutAnAddressSaysSoInsteadOfSwitching) {
    openAndPlay();
    pelk::DovrToastWidget toast;
    // The status "raw" is neither of the two that count as unfinished, so the tap passes that
    // check and only then meets the missing address. The event therefore says "success" although
    // the current index does not move.
    setClarities({clarity("super", "raw", false), clarity("high")}, 1);
    hoverLabel();
    tapRow(0);
    const auto sent = dataOf("resolution_panel_change");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["resolution_change_result"], "success");
    // The toast appears only after its debounce time, so it cannot be read right after the tap.
    testenv::clock().advance(pelk::DovrToastController::kDebounceMs);
    EXPECT_TRUE(toast.isShown());
    EXPECT_EQ(toast.text(), QString::fromUtf8("获取播放地址失败"));
    EXPECT_EQ(pelk::store().state().video.defaultIdx, 1);
    // Lets the display time run out while the toast widget still exists.
    testenv::clock().advance(pelk::DovrToastController::kShowMs);
}

TEST_F(ResolutionControl, AClickOnAPlayableClaritySwitchesToIt) {
    openAndPlay();
    setClarities({clarity("super"), clarity("high")}, 1);
    hoverLabel();
    tapRow(0);
    // The switch completes some time after the tap, so the test waits for the store's index before
    // it reads the label and the parameters.
    env.runUntil([] { return pelk::store().state().video.defaultIdx == 0; });
    EXPECT_EQ(entry()->label(), QString::fromUtf8("超清"));
    EXPECT_EQ(env.baseParam("video_entry_type"), "qualityChange");
    EXPECT_EQ(env.baseParam("quality"), "super");
    const auto sent = dataOf("resolution_panel_change");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["resolution_change_result"], "success");
    EXPECT_EQ(sent[0]["data"]["resolution_change_hasurl"], "1");
}

}  // namespace
