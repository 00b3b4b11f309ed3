/*
 * Covers the creation of a note document, from opening the panel to the reply's traces, and the
 * merging of note statistics. The fixture puts the slice into the state a finished check would
 * leave, then opens the panel, which may start a creation in the background. Its outcome is read
 * from the slice, the monitoring records, the error exposures and the purchase requests sent to
 * the shell. As the creation is not awaited by the thunk that starts it, the tests must settle it
 * before they look at the result.
 */
#include <gtest/gtest.h>

#include "high_available/performance.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/biz/note/note_stat.h"
#include "pelk_video_paly/biz/note/note_thunks.h"
#include "pelk_video_paly/brel/brel_code.h"
#include "pelk_video_paly/store/user_actions.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/utils/common_util.h"
#include "tests/pelk_video_paly/biz/feature_check_env.h"
#include "tests/pelk_video_paly/support/custom_records.h"
#include "tests/support/test_env.h"
#include "tests/toolkit/window/recording_window_host.h"
#include "toolkit/window/window_manager.h"

namespace pelk {
namespace note_create_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kCreatePath = "/ai/doc/create";

class NoteCreateTest : public ::testing::Test {
protected:
    // The same fid as in checked() below, so the slice and the current video agree when a creation
    // starts.
    testenv::FeatureCheckEnv env{"drive_v1"};
    bool monitorUp = (ha::Performance::instance().init({}), true);
    testenv::CustomRecords records;

    NoteCreateTest() {
        // Opening the note sub-panel widens the window.
        auto host = std::make_unique<testenv::RecordingWindowHost>();
        host->screen = QRect(0, 0, 1440, 860);
        toolkit::windowManager().attach(std::move(host));
    }
    void TearDown() override {
        // Toasts a case left on screen go with their hiding timers.
        testenv::clock().advance(10000);
    }

    const NoteState& slice() const { return store().state().note; }
    const WindowState& window() const { return store().state().window; }

    // The slice after the check found notes available for the current video.
    void checked(std::string noteId = "", LoadState loadState = LoadState::idle) {
        // The slice is written directly instead of through checkNote(), so no look-up is sent and
        // a test can start from whichever note id and load state it needs.
        store().dispatch(NoteUpdateAction{.fid = "drive_v1",
                                          .checked = true,
                                          .supportContent = true,
                                          .noteId = std::move(noteId),
                                          .loadState = loadState});
    }

    // Opens the panel and lets the creation it starts, if any, end.
    void openAndSettle() {
        // This returns when the opening thunk ends, which can be before the creation has its
        // reply.
        env.dispatch(openNotePanel());
        settleCreation();
    }
    // The creation runs on its own, started without waiting: it has ended once the
    // panel has something to show.
    void settleCreation() {
        // Success, failure and offline all leave idle, so each of them ends the wait. A slice that
        // is not idle at the start returns at once, and one in which no creation runs would keep
        // the loop waiting.
        const auto decided = [this] { return slice().loadState != LoadState::idle; };
        while (!decided()) {
            // Real events are processed until the slice is decided or the code waits on the test
            // clock, which does not move by itself.
            testenv::detail::settleOnRealEvents([&] { return decided() || testenv::waitingOnClock(); },
                                                10000);
            // Moves the test clock on to the next pending wait, so delays in the creation pass
            // without real time.
            if (!decided()) testenv::advanceToNextWait();
        }
        // Answers the shell messages sent by the creation after env.dispatch() had already
        // answered its own.
        env.shell.answerAll();
    }

    // Keeps only the creation records out of everything the collector received.
    std::vector<ha::CustomUploadData> createRecords() const {
        std::vector<ha::CustomUploadData> out;
        for (const auto& record : records.records)
            if (record.category == MolvexExt::codeValue(BrelCode::noteCreate)) out.push_back(record);
        return out;
    }

    // The member type decides whether a full drive leads to a purchase page and which tab the page
    // is asked for.
    static void setMember(const std::string& memberType) {
        store().dispatch(
            UpdateUserInfoAction{.isLogin = true, .memberInfo = Json{{"member_type", memberType}}});
    }
};

TEST_F(NoteCreateTest, WithoutNotesOpeningOnlyExplainsWhy) {
    // Nothing is created here, so the dispatch alone is awaited; settleCreation() would wait for
    // as long as the slice stays idle. The fixture leaves the slice unchecked, and that is why the
    // panel refuses to open.
    env.dispatch(openNotePanel());

    ASSERT_TRUE(Toast::instance().current());
    EXPECT_EQ(Toast::instance().current()->text, "笔记功能仅支持Windows 10 1089及以上版本");
    EXPECT_FALSE(slice().active);
    EXPECT_EQ(window().subPanelState, SubPanelState::none);
    EXPECT_TRUE(env.aiRequests(kCreatePath).empty());
}

// The panel opens on whatever the slice already decided; only an undecided slice
// without a document creates one.
TEST_F(NoteCreateTest, OpeningShowsWhatIsKnownAndCreatesOnlyWhenNothingIs) {
    // One opening: the slice's note id and load state before it, the load state after it, and the
    // number of creation requests it sends.
    struct Case {
        std::string name;
        std::string noteId;
        LoadState before;
        LoadState after;
        std::size_t creations;
    };
    // With a known document the state goes from idle to content without a request. An earlier
    // failure is shown again as it was, because only a retry starts over. An idle slice without a
    // document sends one request.
    const std::vector<Case> cases = {
        {"a known document", "note_old", LoadState::idle, LoadState::content, 0},
        {"after a failure", "", LoadState::createError, LoadState::createError, 0},
        {"after a failure offline", "", LoadState::notNetwork, LoadState::notNetwork, 0},
        {"nothing known", "", LoadState::idle, LoadState::content, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears the active flag of the previous row, which this row's opening has to set
        // again.
        store().dispatch(NoteResetAction{});
        checked(c.noteId, c.before);
        // Requests add up over the rows, so each row compares against its own starting count.
        const auto before = env.aiRequests(kCreatePath).size();
        openAndSettle();

        EXPECT_TRUE(slice().active);
        EXPECT_EQ(window().style, WindowStyle::panel);
        EXPECT_EQ(window().subPanelState, SubPanelState::note);
        EXPECT_EQ(slice().loadState, c.after);
        EXPECT_EQ(env.aiRequests(kCreatePath).size() - before, c.creations);
    }
}

// Code 7 would look like a failure, but the doc_id in the reply decides. The opening then marks
// the document as newly created and on its first load.
TEST_F(NoteCreateTest, ACreatedDocumentIsShownOnceAsNew) {
    // A reply with a document is a success whatever its code says.
    env.cloud.server.script("POST", kCreatePath,
                            HttpAnswer::json(R"({"code":7,"data":{"doc_id":"note_new"}})"));
    checked();
    openAndSettle();

    EXPECT_EQ(slice().noteId, "note_new");
    EXPECT_EQ(slice().loadState, LoadState::content);
    EXPECT_TRUE(slice().newCreate);
    EXPECT_TRUE(slice().firstLoad);
    const auto requests = env.aiRequests(kCreatePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("entry"), "video_player");
    // Only the video's fid travels in the body; the entry and the request id are query parameters.
    EXPECT_EQ(Json::parse(requests[0].body.toStdString()), (Json{{"video_fid", "drive_v1"}}));
    const auto reqId = requests[0].queryValue("req_id").value_or("");
    EXPECT_EQ(reqId.size(), 32u);
    const auto sent = createRecords();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].success);
    EXPECT_EQ(sent[0].message, "创建成功");
    EXPECT_EQ(sent[0].dimensions[0], "note_new");
    // The record carries the id of the very request it reports, so that the two can be matched.
    EXPECT_EQ(sent[0].dimensions[1], reqId);
    EXPECT_TRUE(env.stats("fact.exposure", "note_error").empty());
}

// Each row fails one creation and checks its four traces: the slice's state and tips, the purchase
// request, the error exposure and the failure record.
TEST_F(NoteCreateTest, AFailedCreationSaysWhyAndOffersRoomOnAFullDrive) {
    struct Case {
        std::string name;
        std::string member;
        HttpAnswer reply;
        bool online;
        LoadState state;
        std::string tips;
        // The error_type of the exposure: 2 in the rows that end in createError, 0 in the offline
        // row.
        int errorType;
        std::string code;         // in the failure record
        std::optional<Json> pay;  // the purchase request's data
    };
    // The full-drive code sits in the same body under status 200 and 400, since both must be
    // recognised by the code and not by the status.
    const auto full = [](int status) { return HttpAnswer::json(R"({"code":95009,"msg":"full"})", status); };
    const Json payPage = {{"name", "openPay"}, {"entry", "ai_note"}};
    // An SVIP is asked to move up, so the page is requested with the "zvip" tab; a Z_VIP member
    // gets no purchase page at all.
    const Json payPlusTab = {{"name", "openPay"}, {"entry", "ai_note"}, {"hopeTab", "zvip"}};
    // The offline row still receives a reply, but with no code in it, which is recorded as "-1";
    // the connectivity result is what makes it notNetwork. The last row has status 200 and code 31
    // but no document, so it counts as a failure recorded as "31".
    const std::vector<Case> cases = {
        {"full drive", "NORMAL", full(200), true, LoadState::createError, "网盘空间不足，笔记创建失败", 2,
         "95009", payPage},
        {"full drive, refused", "NORMAL", full(400), true, LoadState::createError,
         "网盘空间不足，笔记创建失败", 2, "95009", payPage},
        {"full drive of an SVIP", "SUPER_VIP", full(200), true, LoadState::createError,
         "网盘空间不足，笔记创建失败", 2, "95009", payPlusTab},
        {"full drive of an SVIP+", "Z_VIP", full(200), true, LoadState::createError,
         "网盘空间不足，笔记创建失败", 2, "95009", std::nullopt},
        {"offline", "NORMAL", HttpAnswer::json(R"({"msg":"x"})", 400), false, LoadState::notNetwork,
         "网络异常，笔记创建失败", 0, "-1", std::nullopt},
        {"no document", "NORMAL", HttpAnswer::json(R"({"code":31})"), true, LoadState::createError,
         "笔记创建失败，请稍后重试", 2, "31", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().dispatch(NoteResetAction{});
        checked();
        setMember(c.member);
        // Set for every row, because the connection object is shared and the offline row would
        // otherwise affect the one after it.
        env.connection->result =
            c.online ? toolkit::ConnectivityResult::wifi : toolkit::ConnectivityResult::none;
        records.records.clear();
        // Purchase requests and error exposures pile up in the shell's log, so the counts from
        // before the row are kept for comparison.
        const auto paysBefore = env.payRequests();
        const auto errorsBefore = env.stats("fact.exposure", "note_error").size();
        env.cloud.server.script("POST", kCreatePath, c.reply);
        openAndSettle();

        EXPECT_EQ(slice().loadState, c.state);
        EXPECT_EQ(slice().tips, c.tips);
        EXPECT_EQ(slice().noteId, "");
        env.expectPayRequest(paysBefore, c.pay);
        const auto errors = env.stats("fact.exposure", "note_error");
        ASSERT_EQ(errors.size() - errorsBefore, 1u);
        EXPECT_EQ(errors.back()["error_type"], c.errorType);
        EXPECT_EQ(errors.back()["c"], "note");
        const auto sent = createRecords();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_FALSE(sent[0].success);
        EXPECT_EQ(sent[0].message, "创建失败");
        // In a failure record the first dimension holds the error code, where a success record
        // holds the note id.
        EXPECT_EQ(sent[0].dimensions[0], c.code);
    }
}

TEST_F(NoteCreateTest, RetryingCreatesOnlyWithoutADocument) {
    // The scripted reply serves only the first creation; the retry gets the fixture cloud's own
    // answer, note_drive_v1.
    env.cloud.server.script("POST", kCreatePath, HttpAnswer::json(R"({"code":31})"));
    checked();
    openAndSettle();
    ASSERT_EQ(slice().loadState, LoadState::createError);

    // The slice stands at createError here, so settleCreation() can only wait for the second
    // creation if the retry has first put the load state back to idle.
    env.dispatch(retryCreateNote());
    settleCreation();
    EXPECT_EQ(slice().loadState, LoadState::content);
    EXPECT_EQ(slice().noteId, "note_drive_v1");
    EXPECT_EQ(env.aiRequests(kCreatePath).size(), 2u);

    // A document now exists, so this retry sends nothing and the count stays at 2.
    env.dispatch(retryCreateNote());
    EXPECT_EQ(env.aiRequests(kCreatePath).size(), 2u);
}

TEST_F(NoteCreateTest, ResettingClosesTheSubPanelAndForgetsTheNote) {
    checked("note_old");
    // The note id is known, so no creation starts and there is nothing to settle.
    env.dispatch(openNotePanel());
    ASSERT_EQ(window().subPanelState, SubPanelState::note);

    env.dispatch(resetNote());
    EXPECT_EQ(window().subPanelState, SubPanelState::none);
    EXPECT_EQ(slice(), NoteState::initialState());
}

// A creation answered after the window moved on must not give the old video's note to
// the new one.
TEST_F(NoteCreateTest, ACreationAnsweredAfterASwitchLeavesTheNewVideoAlone) {
    HttpAnswer held = HttpAnswer::json(R"({"code":0,"data":{"doc_id":"note_of_v1"}})");
    held.delayMs = 5000;
    env.cloud.server.script("POST", kCreatePath, held);
    checked();
    // The creation is called directly to keep hold of its outcome, because openNotePanel() starts
    // it without waiting. The wait stops once the request has arrived, while the reply is still
    // held back.
    auto creating = testenv::runOnCloud(handleNoteCreate(store(), slice()),
                                        [&] { return env.aiRequests(kCreatePath).size() == 1; });
    ASSERT_FALSE(creating->done);

    env.dispatch(resetNote());
    store().dispatch(UpdateFileInfoAction{.fid = "drive_v2"});
    // The new video has finished its own check and has no document, a state in which a stray note
    // id or load state would show.
    store().dispatch(NoteUpdateAction{.fid = "drive_v2", .checked = true, .supportContent = true});
    // A copy, as slice() returns a reference into the store and would otherwise be compared with
    // itself.
    const NoteState newVideo = slice();
    testenv::continueOnCloud(creating);

    ASSERT_TRUE(creating->done);
    EXPECT_EQ(slice(), newVideo);
    // The dropped answer leaves no creation record either, neither a success nor a failure.
    EXPECT_TRUE(createRecords().empty());
}

// Three layers are merged, later ones winning: the defaults c = "note" and d = the click's name,
// then the caller's extras, then the video's arguments. Here the extra c = "other" replaces
// "note", while d keeps its default because no extra names it.
TEST(NoteStatTest, TheVideosArgumentsWinOverExtrasWhichWinOverTheCategory) {
    testenv::FeatureCheckEnv env{"drive_v1"};
    noteStatClick("export_toast", {{"c", "other"}, {"from", "toast"}, {"fid", "mine"}});
    // A click's name gets the prefix "note_" when it is sent.
    const auto clicks = env.stats("fact.click", "note_export_toast");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["c"], "other");
    EXPECT_EQ(clicks[0]["d"], "export_toast");
    EXPECT_EQ(clicks[0]["from"], "toast");
    // Each argument of the video has to arrive unchanged, even where an extra used the same key.
    const Json videoArgs = videoManager().statBizArgs();
    for (const auto& [key, value] : videoArgs.items()) EXPECT_EQ(clicks[0][key], value) << key;

    // An event is sent under the name as given, without a prefix, and takes c = "note" by default
    // and d from the extras.
    noteStatEvent("note_fullscreen_loading", {{"d", "fullscreen_loading"}, {"loading_result", "fail"}});
    const auto events = env.stats("fact.event", "note_fullscreen_loading");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["c"], "note");
    EXPECT_EQ(events[0]["loading_result"], "fail");
}

}  // namespace note_create_test
}  // namespace pelk
