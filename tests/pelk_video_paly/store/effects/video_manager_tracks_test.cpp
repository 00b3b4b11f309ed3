/*
 * Exercises how the video manager selects, loads, removes and inherits subtitle and audio tracks,
 * against a scripted engine and cloud. A fixture's PlaybackBehaviourEnv starts a source; the test
 * then calls a videoManager() handler, or lets the start itself act on saved choices. Results are
 * read back from the options the engine received, the store's state, the recorded statistics and,
 * for loads, the onSubtitleLoadResult events. Whatever a start has to find, such as engine media,
 * remembered tracks, scripted answers or preferences, must be in place before env.start. Expected
 * durations come from the test clock, so each advance and delay counts towards them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "high_available/performance.h"
#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_setting.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_toast.h"
#include "pelk_video_paly/store/effects/user_select_options_key.h"
#include "pelk_video_paly/store/effects/video_user_inherit_manager.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/pelk_video_paly/support/custom_records.h"
#include "toolkit/prefs/preferences.h"

using pelk::videoManager;
using toolkit::Json;

namespace {

// Stands in for the playback toast and keeps the texts in the order they were shown. The kind is
// dropped, so tests can check what was said but not how it was styled.
class RecordingSubtitleToast : public pelk::PlaybackToast {
public:
    std::vector<std::string> shown;
    void toast(const std::string& text, pelk::PlaybackToastKind) override { shown.push_back(text); }
};

// Fixture for a running local video whose engine does not answer subtitle adds by itself. A test
// calls a handler, lets the work run, then sends the engine's reply through answerAdded, so it can
// look at the state between request and reply.
class VideoManagerTracks : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;
    std::shared_ptr<RecordingSubtitleToast> toast = std::make_shared<RecordingSubtitleToast>();
    // A real folder, because the subtitle files under test are written to disk. Qt deletes it with
    // everything inside when the fixture is destroyed.
    QTemporaryDir cache;
    // One entry per onSubtitleLoadResult event, in order of arrival. Comparing the whole vector
    // therefore checks both the content of the result and that it was announced exactly once.
    std::vector<std::map<std::string, bool>> loadResults;

    VideoManagerTracks() {
        pelk::setPlaybackToast(toast);
        // These cases answer the engine's side by hand.
        env.engine.setAnswersSubtitleAdds(false);
        // Makes the temporary folder the player's cache. cachedFile() writes beneath the same
        // root, which is what lets the manager find its file there.
        pelk::appPath().cachePath = cache.path().toStdString();
        env.start(testenv::PlaybackBehaviourEnv::localSource());
        // The payload must be exactly a std::map<std::string, bool>: any_cast by value throws
        // std::bad_any_cast for any other type, even a similar map.
        pelk::eventBus().on("onSubtitleLoadResult", [this](const std::any& result) {
            loadResults.push_back(std::any_cast<std::map<std::string, bool>>(result));
        });
    }
    // The toast is installed globally, so it is taken out again here; otherwise messages of a
    // later test would still go to this fixture's recorder.
    ~VideoManagerTracks() override { pelk::setPlaybackToast(nullptr); }

    // Has to match, letter for letter, the folder name the manager appends to the cache path. The
    // first test compares the complete subtitle_url with it, so a corrected spelling on one side
    // alone would break the match.
    QString cacheFolder() const { return cache.path() + "/cache_sbutitle"; }
    // A subtitle file of the folder, already in its cache folder.
    pelk::SubtitleInfoPtr cachedFile() {
        // QFile::open does not create missing folders, so the path is made first.
        QDir().mkpath(cacheFolder());
        // The name on disk is the subtitle's fid, an underscore and its fileName: "sub1" and
        // "ep1.srt" give "sub1_ep1.srt". Changing fid or fileName below without this name would
        // leave the manager without its cached file.
        QFile file(cacheFolder() + "/sub1_ep1.srt");
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning
        // void. The text written next reaches the disk at the latest when the local QFile is
        // destroyed on return, before the caller uses the subtitle.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:01,000 --> 00:00:02,000\nhello\n");
        auto subtitle = std::make_shared<pelk::SubtitleInfo>(pelk::SubtitleType::extenal);
        subtitle->fid = "sub1";
        subtitle->fileName = "ep1.srt";
        subtitle->title = "ep1";
        return subtitle;
    }
    // Collects the values given for one option over the whole life of the engine, oldest first,
    // including any set during the start. A matching call without a value still counts and appears
    // as an empty string, so the size is the number of calls.
    std::vector<std::string> engineOption(const std::string& key) {
        std::vector<std::string> out;
        for (const auto& call : env.engine.callsOf("setOption"))
            if (call.arguments.value("key", "") == key) out.push_back(call.arguments.value("value", ""));
        return out;
    }
    // Sends the engine's reply to an add. `success` is a Json so that a test can reply with a
    // boolean or with the string "true", both of which the manager has to accept. The index
    // travels as text. A texture must exist already, as lastTextureId() is dereferenced without a
    // check.
    void answerAdded(const std::string& id, Json success, const std::string& index) {
        env.engine.sendEvent(*env.engine.lastTextureId(),
                             Json{{"event", "subtitlesAdded"},
                                  {"success", std::move(success)},
                                  {"values", {{"subtitle_id", id}, {"subtitle_index", index}}}});
        // The event goes out before this delay, so the 10 ms are not part of the load time of the
        // subtitle being answered, but they do count for one that is still waiting.
        env.run(toolkit::delay(10));
    }
    // Returns only the "data" part of each change statistic, so tests compare the payload without
    // the envelope around it. The misspelt event name is the one the statistic is recorded under.
    std::vector<Json> changeResults() {
        std::vector<Json> out;
        for (const auto& s : env.others("19999", "subtitle_panel_change_resulut")) out.push_back(s["data"]);
        return out;
    }
};

// Follows a subtitle file through its whole load: the loading toast, one add with the cached path,
// an answer for a foreign id that is ignored, then the matching answer. Only that last one selects
// the track, updates the store and the subtitle object, and reports success.
TEST_F(VideoManagerTracks, AnExternalSubtitleIsAddedAndShownOnceTheEngineHasIt) {
    auto subtitle = cachedFile();
    videoManager().handleSelectSubtitle(subtitle);
    env.run(toolkit::delay(10));
    // Checked before any answer is sent, so the toast belongs to the waiting phase and not to the
    // result.
    EXPECT_EQ(toast->shown, (std::vector<std::string>{"字幕加载中..."}));
    const auto added = engineOption("rw.instance.add_subtitle");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(Json::parse(added[0]), (Json{{"subtitle_id", "sub1"},
                                           {"subtitle_context", "sub1"},
                                           {"subtitle_url", cacheFolder().toStdString() + "/sub1_ep1.srt"}}));

    // Makes up most of the load_time expected below: 10 ms from the run after the selection, 250
    // here and 10 from the run inside the answer for "other" give 270. The answer for "sub1"
    // arrives at that moment, ahead of its own delay.
    testenv::clock().advance(250);
    // An answer for another subtitle is not this one's.
    answerAdded("other", true, "5");
    EXPECT_TRUE(changeResults().empty());
    answerAdded("sub1", "true", "3");

    ASSERT_EQ(changeResults().size(), 1u);
    EXPECT_EQ(changeResults()[0], (Json{{"c", "function"},
                                        {"d", "subtitle_panel_change_resulut"},
                                        {"result", "success"},
                                        {"load_time", 270},
                                        {"fid", "sub1"},
                                        {"subtitle_name", "ep1"},
                                        {"type", "extenal"}}));
    // The index "3" from the event goes back to the engine as text, while the store and the
    // subtitle hold it as the number 3. Because the subtitle is shared, the caller's own object
    // learns its index too.
    EXPECT_EQ(engineOption("rw.instance.select_subtitle"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(pelk::store().state().videoSubtitleState.subtitleIndex, 3);
    EXPECT_EQ(subtitle->index, 3);
    EXPECT_EQ(loadResults,
              (std::vector<std::map<std::string, bool>>{{{"success", true}, {"type_ai", false}}}));
}

// A file outside the player's cache is never handed to the engine, whatever folder the
// subtitle names as its own; the load still ends, as a failure.
TEST_F(VideoManagerTracks, ASubtitleFileOutsideThePlayersCacheFailsWithoutReachingTheEngine) {
    // The file really exists and has valid content, so the failure can't come from a missing or
    // empty file. What differs from the cached case is its location.
    QTemporaryDir elsewhere;
    QFile file(elsewhere.filePath("x.srt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\n00:00:01,000 --> 00:00:02,000\nhello\n");
    file.close();
    auto subtitle = std::make_shared<pelk::SubtitleInfo>(pelk::SubtitleType::extenal);
    subtitle->fid = "sub9";
    subtitle->fileName = "x.srt";
    // Both the folder and the full path name the outside location. The test proves that neither
    // field can widen where the manager takes files from.
    subtitle->cacheDir = elsewhere.path().toStdString();
    subtitle->filePath = file.fileName().toStdString();
    videoManager().handleAddSubtitle(subtitle);
    env.run(toolkit::delay(10));
    // The load ends without an engine answer: nothing was added, yet the failure is reported and
    // announced once, so a listener waiting for the result is not left hanging.
    EXPECT_TRUE(engineOption("rw.instance.add_subtitle").empty());
    ASSERT_EQ(changeResults().size(), 1u);
    EXPECT_EQ(changeResults()[0]["result"], "fail");
    EXPECT_EQ(loadResults,
              (std::vector<std::map<std::string, bool>>{{{"success", false}, {"type_ai", false}}}));
}

// The previous subtitle stays when the engine refuses the new one.
TEST_F(VideoManagerTracks, ARejectedSubtitleFailsAndSelectsNothing) {
    // A new selection is not yet a switch: select_subtitle is sent only after a positive answer.
    // That is why the refusal leaves the list of selections empty, even though the reply carries
    // the index "3".
    videoManager().handleSelectSubtitle(cachedFile());
    env.run(toolkit::delay(10));
    answerAdded("sub1", false, "3");
    ASSERT_EQ(changeResults().size(), 1u);
    // load_time is 10 because only the run after the selection lies between request and refusal.
    // Unlike the success record, this one has no "c" and "d" entries, and the comparison covers
    // the whole object.
    EXPECT_EQ(changeResults()[0], (Json{{"result", "fail"},
                                        {"load_time", 10},
                                        {"fid", "sub1"},
                                        {"subtitle_name", "ep1"},
                                        {"type", "extenal"}}));
    EXPECT_TRUE(engineOption("rw.instance.select_subtitle").empty());
    EXPECT_EQ(loadResults,
              (std::vector<std::map<std::string, bool>>{{{"success", false}, {"type_ai", false}}}));
}

// Without a cache folder there is nowhere to put the file: never the working directory.
TEST_F(VideoManagerTracks, ASubtitleFileWithoutACacheFolderFailsAtOnce) {
    // The file is written while the cache path is still set, and the path is reset afterwards. The
    // file is therefore present on disk, and the missing path alone makes the load fail.
    auto subtitle = cachedFile();
    pelk::appPath().cachePath.reset();
    videoManager().handleAddSubtitle(subtitle);
    env.run(toolkit::delay(10));
    EXPECT_TRUE(engineOption("rw.instance.add_subtitle").empty());
    ASSERT_EQ(changeResults().size(), 1u);
    EXPECT_EQ(changeResults()[0]["result"], "fail");
    EXPECT_EQ(loadResults.size(), 1u);
}

// Shown time adds up over every switch and removal and is reported when the player
// goes.
TEST_F(VideoManagerTracks, SubtitleTimeAddsUpAcrossSwitchesUntilThePlayerGoes) {
    // Builds an embedded track that already carries its engine index, so selecting it needs no add
    // and no answer from the engine.
    const auto inlineTrack = [](std::int64_t index) {
        auto track = std::make_shared<pelk::SubtitleInfo>(pelk::SubtitleType::inline_);
        track->title = "English";
        track->index = index;
        return track;
    };
    videoManager().handleSelectSubtitle(inlineTrack(1));
    testenv::clock().advance(5000);
    videoManager().handleSelectSubtitle(inlineTrack(2));
    testenv::clock().advance(3000);
    // Removal goes to the engine as a selection of index -1, which is why the expected list ends
    // with "-1". It also stops the count of shown time.
    videoManager().handleRemoveSubtitle();
    testenv::clock().advance(10000);
    EXPECT_EQ(engineOption("rw.instance.select_subtitle"), (std::vector<std::string>{"1", "2", "-1"}));

    // Observing starts the destruction without blocking on it; the posted work and the clock then
    // have to be moved by hand so that it can get as far as its report.
    auto destroyed = probe::observe(videoManager().destroy());
    toolkit::drainPosted();
    testenv::clock().advance(1000);
    const auto reported = env.others("19999", "subtitle_play_time");
    ASSERT_EQ(reported.size(), 1u);
    // 5000 ms with track 1 and 3000 with track 2 make 8000. The 10000 ms after the removal and the
    // 1000 after the destruction started are left out, and the two tracks share a single report.
    EXPECT_EQ(reported[0]["data"],
              (Json{{"c", "function"}, {"d", "subtitle_play_time"}, {"play_time", 8000}}));
}

// The offset is signed and in milliseconds. The store and the click record keep it as the number
// -1500, while the engine gets it as text. The size is followed into the store and into its click
// record, where its key is "frontSize".
TEST_F(VideoManagerTracks, SubtitleDelayAndSizeReachTheEngineAndTheStore) {
    videoManager().handleSetSubtitleTimeOffset(-1500);
    videoManager().handleSubtitleFontSize("large");
    env.run(toolkit::delay(10));
    const auto& state = pelk::store().state().videoSubtitleState;
    EXPECT_EQ(state.subtitleTimeOffset, -1500);
    EXPECT_EQ(state.subtitleFontSize, "large");
    EXPECT_EQ(engineOption("rw.instance.subtitle_time_diff_ms"), (std::vector<std::string>{"-1500"}));
    ASSERT_EQ(env.events("fact.click", "subtitle_panel_time").size(), 1u);
    EXPECT_EQ(env.events("fact.click", "subtitle_panel_time")[0]["data"]["time_offset"], -1500);
    ASSERT_EQ(env.events("fact.click", "subtitle_panel_size").size(), 1u);
    EXPECT_EQ(env.events("fact.click", "subtitle_panel_size")[0]["data"]["frontSize"], "large");
}

// The chosen index is sent to the engine as text and becomes curIndex in the store's audio data.
// That data is an optional, hence the ASSERT before it is dereferenced.
TEST_F(VideoManagerTracks, AnAudioTrackChoiceGoesToTheEngineAndTheStore) {
    pelk::AudioTrackInfo track;
    track.index = 1;
    track.title = "English";
    track.language = "en";
    videoManager().handleSelectAudioTrack(track);
    env.run(toolkit::delay(10));
    EXPECT_EQ(engineOption("rw.instance.select_audio"), (std::vector<std::string>{"1"}));
    ASSERT_TRUE(pelk::store().state().video.audioTrackData);
    EXPECT_EQ(pelk::store().state().video.audioTrackData->curIndex, 1);
}

// An AI subtitle with its text; `index` once the engine has it.
pelk::SubtitleInfoPtr aiSubtitle(std::optional<std::string> content, std::int64_t index = -1,
                                 const std::string& id = "en-cn") {
    // The preset id is what the add sends as subtitle_id and what an answer has to name to be
    // matched. Two subtitles built with the default id differ only as objects. The index -1 marks
    // a subtitle the engine does not have yet.
    auto subtitle = std::make_shared<pelk::SubtitleInfo>(pelk::SubtitleType::ai);
    subtitle->title = "中文";
    subtitle->content = std::move(content);
    subtitle->index = index;
    subtitle->presetUniqueId(id);
    return subtitle;
}

constexpr const char* kAIText = "1\n00:00:01,000 --> 00:00:02,000\n你好\n";

// An AI subtitle the engine already has is shown at once; AI switches send no change
// statistic but still announce their result.
TEST_F(VideoManagerTracks, AnAISubtitleTheEngineHasIsShownAtOnce) {
    // Index 2 says that the engine already holds the text, so the selection goes straight through:
    // no add, no waiting and no call of handleLoadSubtitle.
    videoManager().handleSelectSubtitle(aiSubtitle(kAIText, 2));
    env.run(toolkit::delay(10));
    EXPECT_EQ(engineOption("rw.instance.select_subtitle"), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(engineOption("rw.instance.add_subtitle").empty());
    EXPECT_EQ(pelk::store().state().videoSubtitleState.subtitleIndex, 2);
    EXPECT_TRUE(changeResults().empty());
    EXPECT_EQ(loadResults,
              (std::vector<std::map<std::string, bool>>{{{"success", true}, {"type_ai", true}}}));
}

// Only the subtitle being selected, that very object, is loaded: an equal copy is not.
TEST_F(VideoManagerTracks, LoadingAnotherSubtitleThanTheOneSelectedYieldsFalseAtOnce) {
    // Text, id and index equal those of the copy made below, which leaves object identity as the
    // only thing the manager can tell them apart by.
    auto selected = aiSubtitle(kAIText);
    videoManager().handleSelectSubtitle(selected);
    auto other = probe::observe(videoManager().handleLoadSubtitle(aiSubtitle(kAIText)));
    toolkit::drainPosted();
    ASSERT_TRUE(other->done);
    // Comparing with an optional holding false separates "finished with false" from "finished
    // without a value". The refused load also adds nothing and announces nothing, so listeners
    // don't take it for the end of the real one.
    EXPECT_EQ(other->value, std::optional(false));
    EXPECT_TRUE(engineOption("rw.instance.add_subtitle").empty());
    EXPECT_TRUE(loadResults.empty());

    // The rejected attempt must not have disturbed the selection: the original object can still be
    // loaded and ends with true once its answer comes.
    auto own = probe::observe(videoManager().handleLoadSubtitle(selected));
    env.run(toolkit::delay(10));
    answerAdded("en-cn", true, "4");
    ASSERT_TRUE(own->done);
    EXPECT_EQ(own->value, std::optional(true));
}

// A load ends with its own answer: after one ended, the next waits for the engine
// again, and a late answer for a subtitle no longer pending changes nothing.
TEST_F(VideoManagerTracks, EachAISubtitleLoadWaitsForItsOwnAnswer) {
    auto first = aiSubtitle(kAIText, -1, "en-cn");
    videoManager().handleSelectSubtitle(first);
    auto firstLoad = probe::observe(videoManager().handleLoadSubtitle(first));
    env.run(toolkit::delay(10));
    answerAdded("en-cn", true, "4");
    ASSERT_TRUE(firstLoad->done);
    EXPECT_EQ(firstLoad->value, std::optional(true));

    // A different id than the first load's, so that the late answer for "en-cn" can be told from
    // the one this load is waiting for.
    auto second = aiSubtitle(kAIText, -1, "en-ja");
    videoManager().handleSelectSubtitle(second);
    auto secondLoad = probe::observe(videoManager().handleLoadSubtitle(second));
    env.run(toolkit::delay(10));
    EXPECT_FALSE(secondLoad->done);
    // Repeats the first subtitle's id with a new index while the second load is pending. If
    // answers were not matched by id, this would end the second load as a success and select track
    // 7.
    answerAdded("en-cn", true, "7");
    EXPECT_FALSE(secondLoad->done);
    answerAdded("en-ja", false, "");
    ASSERT_TRUE(secondLoad->done);
    EXPECT_EQ(secondLoad->value, std::optional(false));
    // Only the first load ever selected a track: neither the stray 7 nor the refusal adds to the
    // list.
    EXPECT_EQ(engineOption("rw.instance.select_subtitle"), (std::vector<std::string>{"4"}));
}

// The other text of a translation replaces the one shown once the engine has it.
TEST_F(VideoManagerTracks, TheBilingualTextOfATranslationReplacesTheSingleOne) {
    // Called without a selection before it, so this path adds and selects on its own. AI text is
    // passed inline as subtitle_content, where a subtitle file is passed as subtitle_url.
    videoManager().changeAIBilingualSubtitle(aiSubtitle("双语", -1, "en-cn-true"));
    env.run(toolkit::delay(10));
    const auto added = engineOption("rw.instance.add_subtitle");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(Json::parse(added[0]), (Json{{"subtitle_id", "en-cn-true"},
                                           {"subtitle_context", "en-cn-true"},
                                           {"subtitle_content", "双语"}}));
    answerAdded("en-cn-true", true, "6");
    EXPECT_EQ(engineOption("rw.instance.select_subtitle"), (std::vector<std::string>{"6"}));
    EXPECT_TRUE(changeResults().empty());
    EXPECT_EQ(loadResults,
              (std::vector<std::map<std::string, bool>>{{{"success", true}, {"type_ai", true}}}));
}

// One outcome of an AI load. `success` and `content` belong together: a case with an engine answer
// must also have text, because the test dereferences the content whenever an answer is set.
struct AILoadCase {
    std::string name;
    std::optional<std::string> content;
    std::optional<Json> success;  // the engine's answer; none when it is never asked
    bool loaded;
    std::vector<std::string> selected;
};

// gtest finds this overload through the argument's type and names the case in failure messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const AILoadCase& c, std::ostream* os) {
    *os << c.name;
}

// VideoManagerTracks already derives from ::testing::Test, so only the parameter interface is
// added. Deriving from TestWithParam as well would bring in a second Test base.
class AISubtitleLoad : public VideoManagerTracks, public ::testing::WithParamInterface<AILoadCase> {};

// An AI subtitle's load yields whether the engine took its text.
TEST_P(AISubtitleLoad, YieldsWhatTheEngineAnswers) {
    const auto& c = GetParam();
    auto subtitle = aiSubtitle(c.content);
    // The load below is accepted only for the subtitle currently selected, so the selection has to
    // come first. One add in total is expected from the two calls.
    videoManager().handleSelectSubtitle(subtitle);
    auto load = probe::observe(videoManager().handleLoadSubtitle(subtitle));
    env.run(toolkit::delay(10));
    const auto added = engineOption("rw.instance.add_subtitle");
    // With text, the load must stay open until the engine replies. Without text, the engine is
    // never asked and the load has to be finished already, with false.
    if (c.success) {
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(Json::parse(added[0])["subtitle_content"], *c.content);
        EXPECT_FALSE(load->done) << "waits for the engine";
        answerAdded("en-cn", *c.success, "4");
    } else {
        EXPECT_TRUE(added.empty());
    }
    ASSERT_TRUE(load->done);
    EXPECT_EQ(load->value, std::optional(c.loaded));
    EXPECT_EQ(engineOption("rw.instance.select_subtitle"), c.selected);
    EXPECT_TRUE(changeResults().empty());
    EXPECT_EQ(loadResults,
              (std::vector<std::map<std::string, bool>>{{{"success", c.loaded}, {"type_ai", true}}}));
}

// "Taken" answers with the string "true" and "Refused" with the boolean false, so both forms the
// engine may use are covered. The last argument turns each case's name into the test name, so
// names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(VideoManagerTracks, AISubtitleLoad,
                         ::testing::Values(AILoadCase{"Taken", kAIText, Json("true"), true, {"4"}},
                                           AILoadCase{"Refused", kAIText, Json(false), false, {}},
                                           AILoadCase{"WithoutText", std::nullopt, std::nullopt, false, {}}),
                         [](const auto& param) { return param.param.name; });

}  // namespace

namespace {

// A remembered audio track and the selections expected from it; an empty `selected` means that the
// engine's own default stays.
struct InheritAudioCase {
    pelk::UserInheritTrackInfo remembered;
    std::vector<std::string> selected;
};

class InheritedAudioTrack : public ::testing::TestWithParam<InheritAudioCase> {
protected:
    testenv::PlaybackBehaviourEnv env;
};

// The track remembered for the folder is chosen again in its next video: by title,
// else by language.
TEST_P(InheritedAudioTrack, TheRememberedTrackOfTheFolderIsChosenAgain) {
    const auto key = pelk::userSelectOptionsKey(
        {.seriesId = std::nullopt, .selectedTabId = std::nullopt, .parentFolderId = "drive_dir"});
    ASSERT_TRUE(key);
    // Saved under the folder's key before the video starts, because the choice is looked up while
    // the video is being opened.
    env.run(pelk::VideoUserInheritManager::instance().saveUserSelectOptions(*key, GetParam().remembered));
    env.engine.setMedia({.durationMs = 600000, .metaData = R"({"tracks":[
                             {"track_type":2,"track_index":0,"track_title":"中文","track_language":"zh"},
                             {"track_type":2,"track_index":1,"track_title":"English","track_language":"en"}]})"});
    env.start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));
    env.run(toolkit::delay(10));
    std::vector<std::string> selected;
    for (const auto& call : env.engine.callsOf("setOption"))
        if (call.arguments.value("key", "") == "rw.instance.select_audio")
            selected.push_back(call.arguments["value"]);
    EXPECT_EQ(selected, GetParam().selected);
    const auto& tracks = pelk::store().state().video.audioTrackData;
    ASSERT_TRUE(tracks);
    EXPECT_EQ(tracks->audioTrackList.size(), 2u);
    // Track 1 is the only one a case can match, so curIndex is 1 after an inheritance and stays at
    // 0 when nothing was selected.
    EXPECT_EQ(tracks->curIndex, GetParam().selected.empty() ? 0 : 1);
}

// "English" matches by title although "xx" fits no language; "Director commentary" matches no
// title and falls back to "en"; "Deutsch" with "de" matches neither way, so no selection is sent.
INSTANTIATE_TEST_SUITE_P(VideoManagerTracks, InheritedAudioTrack,
                         ::testing::Values(InheritAudioCase{{.title = "English", .language = "xx"}, {"1"}},
                                           InheritAudioCase{
                                               {.title = "Director commentary", .language = "en"}, {"1"}},
                                           InheritAudioCase{{.title = "Deutsch", .language = "de"}, {}}));

}  // namespace

namespace {

// The values the engine was given for an option, in order.
std::vector<std::string> optionValues(testenv::PlaybackBehaviourEnv& env, const std::string& key) {
    // Does the same as VideoManagerTracks::engineOption for fixtures that don't derive from that
    // class.
    std::vector<std::string> out;
    for (const auto& call : env.engine.callsOf("setOption"))
        if (call.arguments.value("key", "") == key) out.push_back(call.arguments.value("value", ""));
    return out;
}

// The engine's subtitle tracks as metadata, with an audio and a video track around them.
std::string metaWithSubtitles(const std::vector<Json>& subtitles) {
    // Video takes index 0 and the audio track appended last takes index 1, so callers number their
    // subtitles from 2. The audio track's language is "en" on purpose of the cases below: it must
    // never be picked as a subtitle.
    Json tracks = Json::array({{{"track_type", 1}, {"track_index", 0}, {"track_title", "video"}}});
    for (const auto& subtitle : subtitles) {
        // Works on a copy and sets the subtitle type here, so callers leave track_type out.
        Json track = subtitle;
        track["track_type"] = 3;
        tracks.push_back(track);
    }
    tracks.push_back(
        {{"track_type", 2}, {"track_index", 1}, {"track_title", "Stereo"}, {"track_language", "en"}});
    return Json{{"tracks", tracks}}.dump();
}

Json subtitleTrack(std::int64_t index, const std::string& title, const std::string& language) {
    return {{"track_index", index}, {"track_title", title}, {"track_language", language}};
}

using testenv::MonitorRecords;

// The key under which choices for the folder "drive_dir" are stored, computed once. Saving and
// checking share it, so both sides name the same folder.
const std::string& folderKey() {
    static const std::string key = *pelk::userSelectOptionsKey(
        {.seriesId = std::nullopt, .selectedTabId = std::nullopt, .parentFolderId = "drive_dir"});
    return key;
}

struct InheritSubtitleCase {
    std::string name;
    // What was remembered for the folder: none, a subtitle, or only a resolution.
    std::optional<pelk::VideoUserInheritOptions> remembered;
    std::vector<Json> tracks;
    std::vector<std::string> selected;
    // Compared entry by entry, so a case lists only what matters to it. Types matter as well: a
    // success has the number 1 as its result, a failure the string "0".
    Json statistic;                 // the entries of "subtitle_inherit" besides its fixed ones
    std::string monitorTrack = {};  // "language:title" of a chosen track
};

void PrintTo(const InheritSubtitleCase& c, std::ostream* os) {
    *os << c.name;
}

class InheritedSubtitle : public ::testing::TestWithParam<InheritSubtitleCase> {
protected:
    // Declared before env, so it is constructed first and destroyed last and is there for the
    // environment's whole life.
    MonitorRecords monitor;
    testenv::PlaybackBehaviourEnv env;
};

// The subtitle remembered for the folder is chosen again among the embedded tracks of
// its next video, and the statistic tells whether and why not.
TEST_P(InheritedSubtitle, TheRememberedSubtitleOfTheFolderIsChosenAgain) {
    const auto& c = GetParam();
    // Without a remembered value nothing is saved at all, which is a different state from saved
    // options that hold no subtitle. The two give different failure reasons.
    if (c.remembered) {
        env.run(pelk::VideoUserInheritManager::instance().saveUserSelectOptions(
            folderKey(), std::nullopt, c.remembered->resolution, c.remembered->subtitleTrack));
    }
    env.engine.setMedia({.durationMs = 600000, .metaData = metaWithSubtitles(c.tracks)});
    env.start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));
    env.run(toolkit::delay(10));

    EXPECT_EQ(optionValues(env, "rw.instance.select_subtitle"), c.selected);
    const auto stats = env.events("fact.event", "subtitle_inherit");
    ASSERT_EQ(stats.size(), 1u);
    const Json& data = stats[0]["data"];
    EXPECT_EQ(data["c"], "subtitle");
    EXPECT_EQ(data["d"], "inherit");
    for (const auto& [key, value] : c.statistic.items()) EXPECT_EQ(data[key], value) << key;
    // A reason is present exactly when no track was chosen, whichever case is running.
    EXPECT_EQ(data.contains("failure_reason"), c.selected.empty());
    EXPECT_EQ(data["file_id"], "drive_v1") << "the video's business arguments";

    const auto automatic = monitor.named("自动使用字幕");
    // When nothing was inherited there must be no monitor record of an automatic choice, and the
    // checks below, which read selected[0], don't apply.
    if (c.selected.empty()) {
        EXPECT_TRUE(automatic.empty());
        return;
    }
    ASSERT_EQ(automatic.size(), 1u);
    EXPECT_EQ(automatic[0].dimensions[0], folderKey());
    EXPECT_EQ(automatic[0].dimensions[3], c.monitorTrack);
    EXPECT_EQ(pelk::store().state().videoSubtitleState.subtitleIndex, std::stoll(c.selected[0]));
    // A choice made for the user is not remembered as the user's: only the set-up saved.
    EXPECT_EQ(monitor.named("更新用户选项").size(), 1u);
}

pelk::VideoUserInheritOptions rememberedSubtitle(std::optional<std::string> title, std::string language) {
    return {.resolution = std::nullopt,
            .audioTrack = std::nullopt,
            .subtitleTrack = pelk::UserInheritTrackInfo{std::move(title), std::move(language)}};
}

// The first case lists a track of the same language ahead of the exact title, so picking 3 shows
// that the title wins. In the second, "xx" fits nothing and the title's language group leads to
// "英语". The failure reasons are "0" for no embedded subtitles, "1" for no match and "2" for
// nothing remembered. "NoEmbeddedTracks" remembers "en", which only the audio track has, so it
// also shows that audio is not considered.
INSTANTIATE_TEST_SUITE_P(
    VideoManagerTracks, InheritedSubtitle,
    ::testing::Values(
        InheritSubtitleCase{
            "ExactTitleBeatsTheLanguageGroup",
            rememberedSubtitle("English", "en"),
            {subtitleTrack(2, "英语", "en"), subtitleTrack(3, "English", "en")},
            {"3"},
            {{"target_subtitle", "English"}, {"inherited_subtitle", "English"}, {"result", 1}},
            "en:English"},
        InheritSubtitleCase{"LanguageGroupOfTheTitle",
                            rememberedSubtitle("English", "xx"),
                            {subtitleTrack(2, "中文", "zh"), subtitleTrack(3, "英语", "eng")},
                            {"3"},
                            {{"target_subtitle", "English"}, {"inherited_subtitle", "英语"}, {"result", 1}},
                            "eng:英语"},
        InheritSubtitleCase{"Language",
                            rememberedSubtitle("Director commentary", "en"),
                            {subtitleTrack(2, "中文", "zh"), subtitleTrack(4, "Signs", "en")},
                            {"4"},
                            {{"target_subtitle", "Director commentary"}, {"inherited_subtitle", "Signs"}},
                            "en:Signs"},
        InheritSubtitleCase{"NoTrackMatches",
                            rememberedSubtitle("Deutsch", "de"),
                            {subtitleTrack(2, "中文", "zh")},
                            {},
                            {{"target_subtitle", "Deutsch"},
                             {"inherited_subtitle", "-"},
                             {"result", "0"},
                             {"failure_reason", "1"}}},
        InheritSubtitleCase{"NoEmbeddedTracks",
                            rememberedSubtitle(std::nullopt, "en"),
                            {},
                            {},
                            {{"target_subtitle", "-"}, {"result", "0"}, {"failure_reason", "0"}}},
        InheritSubtitleCase{"NothingRemembered",
                            std::nullopt,
                            {subtitleTrack(2, "English", "en")},
                            {},
                            {{"target_subtitle", "-"},
                             {"inherited_subtitle", "-"},
                             {"result", "0"},
                             {"failure_reason", "2"}}},
        // Choices of the folder without a subtitle among them turn no subtitle on, not
        // even a track with neither title nor language.
        InheritSubtitleCase{"OnlyAResolutionRemembered",
                            pelk::VideoUserInheritOptions{.resolution = "high"},
                            {subtitleTrack(2, "", "")},
                            {},
                            {{"target_subtitle", "-"}, {"result", "0"}, {"failure_reason", "1"}}}),
    [](const auto& param) { return param.param.name; });

}  // namespace

namespace {

// A track as the tests compare it: "type index title language".
std::string describe(const pelk::SubtitleInfoPtr& t) {
    // Missing titles and languages become "-". For example "extenal -1 - -" is a subtitle file
    // with neither, which the engine has not been given yet.
    return pelk::subtitleTypeName(t->type) + " " + std::to_string(t->index) + " " + t->title.value_or("-") +
           " " + t->language.value_or("-");
}

// A list that is not set and one that is empty both come out empty, so tests that need the
// difference check the optional itself.
std::vector<std::string> describeAll(const std::optional<pelk::SubtitleList>& list) {
    std::vector<std::string> out;
    for (const auto& t : list.value_or(pelk::SubtitleList{})) out.push_back(describe(t));
    return out;
}

// Fixture for gathering subtitles at the start of a video. Unlike VideoManagerTracks it leaves the
// engine's handling of adds alone and looks at the resulting slice of the store.
class SubtitleSources : public ::testing::Test {
protected:
    MonitorRecords monitor;
    testenv::PlaybackBehaviourEnv env;

    // Stores the value as JSON text. Call it before start(), which is when the settings are picked
    // up. A failing ASSERT leaves only this helper and not the calling test.
    void storePreference(const std::string& key, const Json& value) {
        auto prefs = testenv::waitFor(toolkit::Preferences::getInstance());
        ASSERT_TRUE(testenv::waitFor(prefs->setString(key, value.dump())));
    }
    // Initialises `source` with embedded tracks and lets the requests it starts end.
    void start(const Json& source) {
        env.engine.setMedia({.durationMs = 600000,
                             .metaData = metaWithSubtitles({
                                 subtitleTrack(2, "English", "en"),
                                 subtitleTrack(3, "und", "zh"),
                                 {{"track_index", 5}, {"track_title", "ep1.srt"}, {"track_is_plugin", true}},
                             })});
        env.start(source);
        env.run(toolkit::delay(10));
        // The first delay lets the start send its requests, this waits for them, and the second
        // delay lets the work that follows the answers reach the store.
        env.settleRequests();
        env.run(toolkit::delay(10));
    }
    const pelk::VideoSubtitleState& slice() { return pelk::store().state().videoSubtitleState; }
};

// What start()'s three tracks become: the title "und" gives way to the language "zh", and the
// plugin track is typed as "extenal" yet stays in the embedded list, with "-" for the language it
// lacks.
const std::vector<std::string> kEmbedded = {"inline 2 English en", "inline 3 zh zh", "extenal 5 ep1.srt -"};

// Embedded tracks, the folder's first page of subtitle files and the AI offer all reach
// the slice, and the subtitle button is announced once.
TEST_F(SubtitleSources, ACloudVideoGathersEveryKindOfSubtitle) {
    start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));

    EXPECT_EQ(describeAll(slice().inlineSubtitleList), kEmbedded);
    // The folder holds twelve: the first page has ten.
    EXPECT_EQ(describeAll(slice().extenalSubtitleList), std::vector<std::string>(10, "extenal -1 - -"));
    ASSERT_TRUE(slice().extenalSubtitleList);
    EXPECT_EQ((*slice().extenalSubtitleList)[0]->fid, "drive_s1");
    EXPECT_EQ((*slice().extenalSubtitleList)[1]->fileName, "第二集 山路.srt");
    EXPECT_EQ((*slice().extenalSubtitleList)[1]->size, 91);
    EXPECT_EQ(slice().extenalSubtitlePage, 1);
    EXPECT_TRUE(slice().subtitleEnable);
    EXPECT_EQ(env.events("fact.exposure", "subtitle").size(), 1u);
    const auto listed = monitor.named("字幕列表请求成功");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].dimensions[1], "drive_dir");
    EXPECT_EQ(listed[0].dimensions[2], "10");

    ASSERT_TRUE(slice().aiSubtitleData);
    const auto& ai = *slice().aiSubtitleData;
    EXPECT_EQ(ai.serverDefaultLang, "cn");
    EXPECT_EQ(ai.supportLangs, (std::vector<std::string>{"cn", "en"}));
    EXPECT_EQ(ai.supportTranslate, (std::vector<std::string>{"cn", "en", "ja"}));
    EXPECT_EQ(ai.userRight, "svip");
    // The four optionals must all be unset: this file has no AI history, so the language offered
    // is the service's own proposal.
    EXPECT_FALSE(ai.historyDefaultLang || ai.historyTransLang || ai.defaultItem || ai.lastSelect);
    EXPECT_FALSE(ai.enableBilingual);
    const auto offered = env.events("fact.exposure", "ai_subtitle");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0]["data"], (Json{{"c", "function"},
                                        {"d", "ai_subtitle"},
                                        {"def_lang", "cn"},
                                        {"history_def", ""},
                                        {"history_trans", ""}}));
    EXPECT_EQ(env.events("fact.exposure", "ai_document").size(), 1u);
}

// The file's last AI subtitle replaces the service's proposal, and the stored
// bilingual choice is the user's.
TEST_F(SubtitleSources, TheFilesAISubtitleHistoryAndTheBilingualChoiceAreKept) {
    // The entry for another file comes first, so taking the first one would give "ja". The entry
    // whose fid is the playing video's decides: its sourceLang becomes historyDefaultLang and its
    // lang becomes historyTransLang.
    storePreference("cloud_subtitleai_history_data",
                    Json::array({{{"sourceLang", "ja"}, {"lang", "ja"}, {"taskId", "t0"}, {"fid", "other"}},
                                 {{"sourceLang", "en"},
                                  {"lang", "cn"},
                                  {"taskId", "t1"},
                                  {"fid", "drive_v1"},
                                  {"status", 2},
                                  {"enableAutoUse", false}}}));
    storePreference("subtitle_ai_setting", {{"enableBilingual", true}});
    start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));

    ASSERT_TRUE(slice().aiSubtitleData);
    const auto& ai = *slice().aiSubtitleData;
    EXPECT_EQ(ai.serverDefaultLang, "");
    EXPECT_EQ(ai.historyDefaultLang, "en");
    EXPECT_EQ(ai.historyTransLang, "cn");
    EXPECT_TRUE(ai.enableBilingual);
    // The stored choice has to arrive in two places, the slice and the shared AI setting.
    EXPECT_TRUE(pelk::aiSubtitleSetting().enableBilingual);
    const auto offered = env.events("fact.exposure", "ai_subtitle");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0]["data"]["def_lang"], "");
    EXPECT_EQ(offered[0]["data"]["history_def"], "en");
    EXPECT_EQ(offered[0]["data"]["history_trans"], "cn");
}

// One reason for having no AI offer; `arrange` sets it up on the environment before the video is
// opened.
struct NoOfferCase {
    std::string name;
    std::function<void(testenv::PlaybackBehaviourEnv&)> arrange;
};

void PrintTo(const NoOfferCase& c, std::ostream* os) {
    *os << c.name;
}

class NoAIOffer : public ::testing::TestWithParam<NoOfferCase> {
protected:
    testenv::PlaybackBehaviourEnv env;
};

// Without an AI offer the slice has no AI data and nothing is announced; the other
// sources are still gathered.
TEST_P(NoAIOffer, LeavesTheSliceWithoutAIData) {
    GetParam().arrange(env);
    env.engine.setMedia({.durationMs = 600000, .metaData = metaWithSubtitles({})});
    env.start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));
    env.run(toolkit::delay(10));
    env.settleRequests();
    env.run(toolkit::delay(10));
    const auto& slice = pelk::store().state().videoSubtitleState;
    EXPECT_FALSE(slice.aiSubtitleData);
    EXPECT_TRUE(env.events("fact.exposure", "ai_subtitle").empty());
    EXPECT_TRUE(env.events("fact.exposure", "ai_document").empty());
    // The ten files of the folder's first page are still listed, so the missing AI offer did not
    // stop the other request.
    EXPECT_EQ(describeAll(slice.extenalSubtitleList).size(), 10u);
}

// Scripts the cloud's answer to the subtitle check. The lambda copies the pointer and not the
// text, so `body` has to outlive it; string literals do.
std::function<void(testenv::PlaybackBehaviourEnv&)> checkAnswer(const char* body, int status = 200) {
    return [=](testenv::PlaybackBehaviourEnv& e) {
        e.cloud.server.script("GET", "/video/subtitle/check", fake_cloud::HttpAnswer::json(body, status));
    };
}

// "Refused" names a language and arrives with status 200, so its code alone must rule the offer
// out. "Unreadable" has code 0 but gives support_langs as an array where "Refused" has a string.
// "SwitchedOff" needs no scripted answer, as a remote value turns the feature off.
INSTANTIATE_TEST_SUITE_P(
    VideoManagerTracks, NoAIOffer,
    ::testing::Values(
        NoOfferCase{
            "SwitchedOff",
            [](testenv::PlaybackBehaviourEnv& e) { e.remote->values["cloud_aisubtitle_enable"] = false; }},
        NoOfferCase{"NoLanguage",
                    checkAnswer(R"({"code":0,"data":{"default_lang":"cn","support_langs":""}})")},
        NoOfferCase{"Refused", checkAnswer(R"({"code":100000,"data":{"support_langs":"cn"}})")},
        NoOfferCase{"ServiceDown", checkAnswer(R"({"code":500})", 500)},
        NoOfferCase{"Unreadable", checkAnswer(R"({"code":0,"data":{"support_langs":["cn"]}})")}),
    [](const auto& param) { return param.param.name; });

// A local file has no folder in the cloud and no AI offer: only its embedded tracks.
TEST_F(SubtitleSources, ALocalFileListsOnlyItsEmbeddedTracks) {
    start(testenv::PlaybackBehaviourEnv::localSource());
    EXPECT_EQ(describeAll(slice().inlineSubtitleList), kEmbedded);
    // The optional is unset rather than holding an empty list. The "extenal" entry among the
    // embedded tracks comes from the file itself, and the missing monitor record shows that no
    // folder listing succeeded.
    EXPECT_FALSE(slice().extenalSubtitleList);
    EXPECT_FALSE(slice().aiSubtitleData);
    EXPECT_TRUE(monitor.named("字幕列表请求成功").empty());
}

}  // namespace
