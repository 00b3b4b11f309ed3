#include <gtest/gtest.h>

#include "high_available/performance.h"
#include "pelk_video_paly/args.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/biz/note/note_flows.h"
#include "pelk_video_paly/biz/note/note_thunks.h"
#include "pelk_video_paly/brel/brel_code.h"
#include "plugins/webview_sim/windows_engine_sim.h"
#include "tests/pelk_video_paly/biz/feature_check_env.h"
#include "tests/pelk_video_paly/support/custom_records.h"
#include "toolkit/core/platform.h"
#include "webview_qt/qt_web_engine_client.h"
#include "webview_windows_ex/webview_controller.h"

namespace pelk {
namespace note_check_test {

using fake_cloud::HttpAnswer;
using toolkit::Platform;

constexpr const char* kDocCheckPath = "/ai/doc/check";

// Replaces the real panel opening through setNoteFlows(), so a check that opens the panel only
// leaves an entry here.
class RecordingNoteFlows : public NoteFlows {
public:
    std::vector<std::string> opened;  // the note id the slice held when the panel opened
    toolkit::Task<void> openNotePanel(AppStore& store) override {
        // The id is read from the store at the moment of the call, so an entry also proves that
        // the note id was in the slice before the panel was opened.
        opened.push_back(store.state().note.noteId);
        co_return;
    }
};

class NoteCheckTest : public ::testing::Test {
protected:
    testenv::FeatureCheckEnv env;
    // Answers the version query on the plug-in's channel. Without it the query ends in a
    // MissingPluginException, as the last test shows.
    webview_sim::WindowsEngineSim webView2{webview_windows_ex::WebviewController::kPluginChannel};
    std::shared_ptr<RecordingNoteFlows> flows = std::make_shared<RecordingNoteFlows>();
    // The monitor is up before the records' collector joins it.
    bool monitorUp = (ha::Performance::instance().init({}), true);
    testenv::CustomRecords records;

    // The collector keeps records of other categories too, so only those with the web view support
    // code are picked out.
    std::vector<ha::CustomUploadData> supportRecords() const {
        std::vector<ha::CustomUploadData> out;
        for (const auto& record : records.records)
            if (record.category == MolvexExt::codeValue(BrelCode::webviewSupport)) out.push_back(record);
        return out;
    }

    NoteCheckTest() { setNoteFlows(flows); }
    // The flows and the Qt WebEngine version are set process-wide, so both are put back for the
    // tests that follow.
    ~NoteCheckTest() override {
        setNoteFlows(nullptr);
        webview_qt::QtWebEngineClient::setInstalledVersionForTesting(std::nullopt);
    }

    const NoteState& slice() const { return store().state().note; }
};

// Each row runs one check without a launch note. For example, Linux with client 6.4.2 is
// supported, records "linux_qtwebengine_6.4.2", sends one look-up and ends with note_v4; without
// the client no look-up goes out and the note id stays empty.
TEST_F(NoteCheckTest, NotesNeedTheSystemsWebEngine) {
    struct Case {
        std::string name;
        Platform platform;
        // The WebView2 runtime on Windows, the Qt WebEngine client's version on Linux.
        std::optional<std::string> runtime;
        bool supported;
        std::string version;  // in the monitoring record
        std::string noteId;
    };
    const std::vector<Case> cases = {
        {"Windows with WebView2", Platform::windows, "120.0.2210.91", true, "120.0.2210.91", "note_v4"},
        {"Windows without WebView2", Platform::windows, std::nullopt, false, "unknow", ""},
        {"macOS", Platform::macos, std::nullopt, true, "mac_webview_3.2.1_release", "note_v4"},
        {"Linux with the client", Platform::linux, "6.4.2", true, "linux_qtwebengine_6.4.2", "note_v4"},
        {"Linux without the client", Platform::linux, std::nullopt, false, "unknow", ""},
    };
    // The application version shows up in the macOS row, whose record reads
    // "mac_webview_3.2.1_release".
    args().parse({"appVersion=3.2.1"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::setPlatformForTesting(c.platform);
        // Both engines get the row's runtime, and the platform decides which of them counts; macOS
        // is supported with neither.
        webView2.setWebViewVersion(c.runtime);
        webview_qt::QtWebEngineClient::setInstalledVersionForTesting(c.runtime);
        records.records.clear();
        // Clears the previous row's result, so that the flags and the note id below come from this
        // check.
        store().dispatch(NoteResetAction{});
        // The fake server keeps its requests from row to row, so the look-ups are counted as a
        // difference.
        const auto checksBefore = env.aiRequests(kDocCheckPath).size();
        env.dispatch(checkNote("drive_v4", ""));

        EXPECT_EQ(slice().fid, "drive_v4");
        EXPECT_TRUE(slice().checked);
        EXPECT_EQ(slice().supportContent, c.supported);
        EXPECT_EQ(slice().noteId, c.noteId);
        EXPECT_EQ(slice().loadState, c.noteId.empty() ? LoadState::idle : LoadState::content);
        EXPECT_EQ(env.aiRequests(kDocCheckPath).size() - checksBefore, c.supported ? 1u : 0u);
        const auto sent = supportRecords();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].success, c.supported);
        EXPECT_EQ(sent[0].message, c.supported ? "支持" : "不支持");
        EXPECT_EQ(sent[0].dimensions[0], c.version);
        // A document found by the look-up does not open the panel; only a launch note does.
        EXPECT_TRUE(flows->opened.empty());
    }
}

TEST_F(NoteCheckTest, TheLookUpAsksTheAIServiceAboutTheVideo) {
    toolkit::setPlatformForTesting(Platform::windows);
    webView2.setWebViewVersion("120.0");
    env.dispatch(checkNote("drive_v1", ""));

    const auto requests = env.aiRequests(kDocCheckPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("video_fid"), "drive_v1");
    EXPECT_EQ(requests[0].queryValue("entry"), "video_player");
    EXPECT_TRUE(requests[0].queryValue("req_id"));
    // This video has no note document yet, and an unanswered look-up is the same.
    EXPECT_EQ(slice().noteId, "");
    // Status 502 stands for the unanswered look-up: the check still counts as done, but the slice
    // has no document and stays idle, which later lets the panel create one.
    env.cloud.server.script("GET", kDocCheckPath, HttpAnswer::json(R"({"code":1})", 502));
    env.dispatch(checkNote("drive_v4", ""));
    EXPECT_TRUE(slice().checked);
    EXPECT_EQ(slice().noteId, "");
    EXPECT_EQ(slice().loadState, LoadState::idle);
}

// A window opened on a note uses that note without looking it up, and opens it, even
// where notes are unavailable (the panel then explains why).
TEST_F(NoteCheckTest, AWindowOpenedOnANoteOpensItsPanel) {
    for (const auto& runtime : {std::optional<std::string>("120.0"), std::optional<std::string>()}) {
        SCOPED_TRACE(runtime.value_or("no runtime"));
        toolkit::setPlatformForTesting(Platform::windows);
        webView2.setWebViewVersion(runtime);
        // The recorder lives through both passes, so it is emptied to leave just this pass's
        // opening.
        flows->opened.clear();
        // A non-empty second argument is the note the window was launched with. It takes the place
        // of the look-up, so the check path stays without requests in both passes.
        env.dispatch(checkNote("drive_v1", "note_launch"));

        EXPECT_TRUE(env.aiRequests(kDocCheckPath).empty());
        EXPECT_EQ(slice().supportContent, runtime.has_value());
        EXPECT_EQ(slice().noteId, "note_launch");
        EXPECT_EQ(slice().loadState, LoadState::content);
        EXPECT_EQ(flows->opened, (std::vector<std::string>{"note_launch"}));
    }
}

// A look-up answered after the window moved on says nothing about the new video.
TEST_F(NoteCheckTest, ALateLookUpLeavesTheNextVideoAlone) {
    toolkit::setPlatformForTesting(Platform::windows);
    webView2.setWebViewVersion("120.0");
    HttpAnswer held = HttpAnswer::json(R"({"code":0,"data":{"doc_id":"note_of_v1"}})");
    held.delayMs = 5000;
    env.cloud.server.script("GET", kDocCheckPath, held);
    // The second argument ends the wait as soon as the look-up has reached the server, which
    // leaves the thunk suspended on the delayed reply.
    auto checking = testenv::runOnCloud(store().dispatch(checkNote("v1", "")),
                                        [&] { return env.aiRequests(kDocCheckPath).size() == 1; });
    ASSERT_FALSE(checking->done);

    store().dispatch(UpdateFileInfoAction{.fid = "v2"});
    testenv::continueOnCloud(checking);
    ASSERT_TRUE(checking->done);
    // Comparing the whole slice shows that neither the old note id nor the checked flag and fid of
    // the old check were written after the switch.
    EXPECT_EQ(slice(), NoteState::initialState());
}

// Without the web engine plug-in nothing is decided; the failure reaches whoever
// started the check.
TEST(NoteCheckFailureTest, AFailingVersionQueryLeavesNotesUndecided) {
    // A plain TEST, because the fixture would install the simulated engine.
    testenv::FeatureCheckEnv env;
    toolkit::setPlatformForTesting(Platform::windows);
    // Started through runOnCloud() to keep the error in the outcome; env.dispatch() would rethrow
    // it. The launch note is passed to show that even a known note is not taken over when the
    // version query fails.
    auto outcome = testenv::runOnCloud(store().dispatch(checkNote("drive_v1", "note_launch")));

    ASSERT_TRUE(outcome->done);
    EXPECT_TRUE(probe::holds<toolkit::MissingPluginException>(outcome->error));
    EXPECT_FALSE(store().state().note.checked);
    EXPECT_EQ(store().state().note.noteId, "");
    EXPECT_TRUE(env.aiRequests(kDocCheckPath).empty());
}

}  // namespace note_check_test
}  // namespace pelk
