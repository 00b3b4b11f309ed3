#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_toast.h"
#include "pelk_video_paly/store/effects/user_select_options_key.h"
#include "pelk_video_paly/store/effects/video_user_inherit_manager.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"

using pelk::videoManager;
using toolkit::Json;

namespace {

class RecordingSubtitleToast : public pelk::PlaybackToast {
public:
    std::vector<std::string> shown;
    void toast(const std::string& text, pelk::PlaybackToastKind) override { shown.push_back(text); }
};

class VideoManagerTracks : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;
    std::shared_ptr<RecordingSubtitleToast> toast = std::make_shared<RecordingSubtitleToast>();
    QTemporaryDir cache;
    std::vector<std::map<std::string, bool>> loadResults;

    VideoManagerTracks() {
        pelk::setPlaybackToast(toast);
        env.start(testenv::PlaybackBehaviourEnv::localSource());
        pelk::eventBus().on("onSubtitleLoadResult", [this](const std::any& result) {
            loadResults.push_back(std::any_cast<std::map<std::string, bool>>(result));
        });
    }
    ~VideoManagerTracks() override { pelk::setPlaybackToast(nullptr); }

    // A subtitle file of the folder, already in its cache folder.
    pelk::SubtitleInfoPtr cachedFile() {
        QFile file(cache.path() + "/ep1.srt");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:01,000 --> 00:00:02,000\nhello\n");
        auto subtitle = std::make_shared<pelk::SubtitleInfo>(pelk::SubtitleType::extenal);
        subtitle->fid = "sub1";
        subtitle->fileName = "ep1.srt";
        subtitle->title = "ep1";
        subtitle->cacheDir = cache.path().toStdString();
        return subtitle;
    }
    std::vector<std::string> engineOption(const std::string& key) {
        std::vector<std::string> out;
        for (const auto& call : env.engine.callsOf("setOption"))
            if (call.arguments.value("key", "") == key) out.push_back(call.arguments.value("value", ""));
        return out;
    }
    void answerAdded(const std::string& id, Json success, const std::string& index) {
        env.engine.sendEvent(*env.engine.lastTextureId(),
                             Json{{"event", "subtitlesAdded"},
                                  {"success", std::move(success)},
                                  {"values", {{"subtitle_id", id}, {"subtitle_index", index}}}});
        env.run(toolkit::delay(10));
    }
    std::vector<Json> changeResults() {
        std::vector<Json> out;
        for (const auto& s : env.others("19999", "subtitle_panel_change_resulut")) out.push_back(s["data"]);
        return out;
    }
};

TEST_F(VideoManagerTracks, AnExternalSubtitleIsAddedAndShownOnceTheEngineHasIt) {
    auto subtitle = cachedFile();
    videoManager().handleSelectSubtitle(subtitle);
    env.run(toolkit::delay(10));
    EXPECT_EQ(toast->shown, (std::vector<std::string>{"字幕加载中..."}));
    const auto added = engineOption("rw.instance.add_subtitle");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(Json::parse(added[0]), (Json{{"subtitle_id", "sub1"},
                                           {"subtitle_context", "sub1"},
                                           {"subtitle_url", cache.path().toStdString() + "/ep1.srt"}}));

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
    EXPECT_EQ(engineOption("rw.instance.select_subtitle"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(pelk::store().state().videoSubtitleState.subtitleIndex, 3);
    EXPECT_EQ(subtitle->index, 3);
    EXPECT_EQ(loadResults,
              (std::vector<std::map<std::string, bool>>{{{"success", true}, {"type_ai", false}}}));
}

// The previous subtitle stays when the engine refuses the new one.
TEST_F(VideoManagerTracks, ARejectedSubtitleFailsAndSelectsNothing) {
    videoManager().handleSelectSubtitle(cachedFile());
    env.run(toolkit::delay(10));
    answerAdded("sub1", false, "3");
    ASSERT_EQ(changeResults().size(), 1u);
    EXPECT_EQ(changeResults()[0], (Json{{"result", "fail"},
                                        {"load_time", 10},
                                        {"fid", "sub1"},
                                        {"subtitle_name", "ep1"},
                                        {"type", "extenal"}}));
    EXPECT_TRUE(engineOption("rw.instance.select_subtitle").empty());
    EXPECT_EQ(loadResults,
              (std::vector<std::map<std::string, bool>>{{{"success", false}, {"type_ai", false}}}));
}

TEST_F(VideoManagerTracks, ASubtitleFileThatIsNotAtHandFailsAtOnce) {
    auto subtitle = cachedFile();
    subtitle->fileName = "missing.srt";
    videoManager().handleSelectSubtitle(subtitle);
    env.run(toolkit::delay(10));
    EXPECT_TRUE(engineOption("rw.instance.add_subtitle").empty());
    ASSERT_EQ(changeResults().size(), 1u);
    EXPECT_EQ(changeResults()[0]["result"], "fail");
    EXPECT_EQ(loadResults.size(), 1u);
}

// Shown time adds up over every switch and removal and is reported when the player
// goes.
TEST_F(VideoManagerTracks, SubtitleTimeAddsUpAcrossSwitchesUntilThePlayerGoes) {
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
    videoManager().handleRemoveSubtitle();
    testenv::clock().advance(10000);
    EXPECT_EQ(engineOption("rw.instance.select_subtitle"), (std::vector<std::string>{"1", "2", "-1"}));

    auto destroyed = probe::observe(videoManager().destroy());
    toolkit::drainPosted();
    testenv::clock().advance(1000);
    const auto reported = env.others("19999", "subtitle_play_time");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0]["data"],
              (Json{{"c", "function"}, {"d", "subtitle_play_time"}, {"play_time", 8000}}));
}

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

}  // namespace

namespace {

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
    EXPECT_EQ(tracks->curIndex, GetParam().selected.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(VideoManagerTracks, InheritedAudioTrack,
                         ::testing::Values(InheritAudioCase{{.title = "English", .language = "xx"}, {"1"}},
                                           InheritAudioCase{
                                               {.title = "Director commentary", .language = "en"}, {"1"}},
                                           InheritAudioCase{{.title = "Deutsch", .language = "de"}, {}}));

}  // namespace
