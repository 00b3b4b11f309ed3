/*
 * Checks which questions the video manager puts to the AI service when a video initialises, what
 * the answers leave in the store, and when the controls hide. Requests are read back from the
 * fixture's cloud server and reduced to the words "course", "summary" and "note". Answers come
 * over real connections, so tests wait for a store condition with settleOnRealEvents before they
 * judge or go on. The timing of the controls is tested by running delays instead.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"

using pelk::store;
using pelk::videoManager;
using toolkit::Json;

namespace video_manager_feature_checks_test {

constexpr const char* kAICheckPath = "/ai/check";
constexpr const char* kNoteCheckPath = "/ai/doc/check";

class VideoManagerFeatureChecks : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;

    // What the AI service was asked, in order: "course", "summary" or "note".
    std::vector<std::string> checks() {
        // Requests still on their way would be missing from the list, so they are settled first.
        testenv::PlaybackBehaviourEnv::settleRequests();
        std::vector<std::string> out;
        for (const auto& request : env.cloud.server.requests()) {
            // The course and summary checks share one path; only the query value fetch_ai_course=1
            // tells them apart.
            if (request.path == kAICheckPath)
                out.push_back(request.queryValue("fetch_ai_course") == "1" ? "course" : "summary");
            if (request.path == kNoteCheckPath) out.push_back("note");
        }
        // Sorting makes the result say which checks were made and how often, whatever order they
        // arrived in.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Repeats the initialisation event and waits for at least one new request. That wait can end
    // because the note is checked at every initialisation, even when the other two are decided.
    // The count has to be taken before the event is emitted.
    void initialiseAgain() {
        const auto before = env.cloud.server.requests().size();
        pelk::eventBus().emit("onInit", std::any());
        toolkit::drainPosted();
        testenv::detail::settleOnRealEvents([&] { return env.cloud.server.requests().size() > before; },
                                            10000);
    }
};

// The fixture answers for drive_v4: a finished summary task, an existing courseware
// and a note document.
TEST_F(VideoManagerFeatureChecks, AnInitialisedCloudVideoDecidesItsAIFeatures) {
    env.start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v4"));
    EXPECT_EQ(checks(), (std::vector<std::string>{"course", "note", "summary"}));
    // The request having been made does not mean its answer is stored, so the note's state is
    // awaited before it is read.
    testenv::detail::settleOnRealEvents([] { return store().state().note.checked; }, 10000);

    const auto& state = store().state();
    ASSERT_TRUE(state.course.support);
    ASSERT_TRUE(state.course.support->task);
    EXPECT_EQ(state.course.support->task->taskId, "course_v4");
    EXPECT_EQ(state.aiSummary.pageStatus, pelk::AISummaryPageStatus::success);
    EXPECT_EQ(state.note.noteId, "note_v4");
    EXPECT_EQ(state.note.loadState, pelk::LoadState::content);
}

TEST_F(VideoManagerFeatureChecks, NoChecksForAVideoOutsideTheUsersDrive) {
    struct Case {
        std::string name;
        Json source;
    };
    Json preview = testenv::PlaybackBehaviourEnv::cloudSource("drive_v1");
    // The same drive_v1 is checked when opened as an ordinary cloud file, as the test below shows;
    // here the share fields alone must prevent it.
    preview["isSharePreview"] = "true";
    preview["pwdId"] = "p1";
    preview["stoken"] = "st";
    const std::vector<Case> cases = {
        {"a local file", testenv::PlaybackBehaviourEnv::localSource()},
        {"a share preview", preview},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an environment of its own, so its server holds only that case's requests.
        // The check that the video started keeps an empty list from passing for the wrong reason.
        testenv::PlaybackBehaviourEnv local;
        local.start(c.source);
        EXPECT_TRUE(local.enginePlayer().initializedSent) << "the video did not start";
        testenv::PlaybackBehaviourEnv::settleRequests();
        for (const auto& request : local.cloud.server.requests())
            EXPECT_NE(request.path.rfind("/ai/", 0), 0u) << request.path;
        EXPECT_FALSE(store().state().note.checked);
    }
}

// A later initialisation of the same video (another clarity, say) checks a feature
// again only when the previous answer is gone.
TEST_F(VideoManagerFeatureChecks, AFeatureIsCheckedAgainOnlyWhenUndecided) {
    struct Case {
        std::string name;
        std::function<void()> forget;
        std::vector<std::string> checked;
    };
    const std::vector<Case> cases = {
        {"both decided", [] {}, {"note"}},
        {"the summary forgotten",
         [] { store().dispatch(pelk::AISummaryUpdateAction{.pageStatus = pelk::AISummaryPageStatus::idle}); },
         {"note", "summary"}},
        {"the courseware forgotten", [] { store().dispatch(pelk::CourseResetAction{}); }, {"course", "note"}},
    };
    env.start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));
    // Both answers must be in the store before the first case, or "both decided" would see an
    // undecided feature checked again.
    testenv::detail::settleOnRealEvents(
        [] { return store().state().course.support && store().state().note.checked; }, 10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Awaits the summary that the previous case may have forgotten, otherwise the next case
        // would list it too. Only the summary is awaited here, so the case that forgets the
        // courseware comes last.
        testenv::detail::settleOnRealEvents(
            [] { return store().state().aiSummary.pageStatus != pelk::AISummaryPageStatus::idle; }, 10000);
        c.forget();
        const auto before = checks();
        initialiseAgain();
        auto after = checks();
        // Takes away one entry for each earlier request and leaves the new ones. With course,
        // note, summary before and course, note, note, summary after, one note remains. The
        // server's list only grows, so each earlier entry is found.
        for (const auto& seen : before) after.erase(std::find(after.begin(), after.end(), seen));
        EXPECT_EQ(after, c.checked);
    }
}

TEST_F(VideoManagerFeatureChecks, TheControlsHideThreeSecondsAfterInitialisationWhilePlaying) {
    env.start(testenv::PlaybackBehaviourEnv::localSource());
    ASSERT_TRUE(store().state().video.isPlaying);
    EXPECT_FALSE(store().state().video.hoverOff);

    env.run(toolkit::delay(3000));
    EXPECT_TRUE(store().state().video.hoverOff);

    // Full screen by the keyboard or a button counts as input: the controls show, and
    // hide again three seconds later.
    env.run(videoManager().handleFullScreen());
    EXPECT_FALSE(store().state().video.hoverOff);
    // 2900 ms is just short of the three seconds and the next 100 ms complete them, which shows
    // that full screen started the count anew.
    env.run(toolkit::delay(2900));
    EXPECT_FALSE(store().state().video.hoverOff);
    env.run(toolkit::delay(100));
    EXPECT_TRUE(store().state().video.hoverOff);
}

}  // namespace video_manager_feature_checks_test
