/*
 * Passes actions to the video, audio, user and window reducers as plain function calls and checks
 * the states they return, with no store or event loop involved. States start from initialState(),
 * sometimes with fields set by hand, and go through one or more actions. The recurring rule is
 * that a field an action does not carry keeps its value, and the tests also pin down the
 * exceptions, where absence clears something. Further tables check values computed from a state,
 * such as titles, error texts and membership tiers.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/store/audio_actions.h"
#include "pelk_video_paly/store/audio_reducer.h"
#include "pelk_video_paly/store/user_actions.h"
#include "pelk_video_paly/store/user_reducer.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/store/video_reducer.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/store/window_reducer.h"

using namespace pelk;
using toolkit::ActionRef;

namespace {

// The error is put in through the reducer rather than by hand, so the tests start from the same
// kind of error that a loading status action produces.
VideoState withError(int code) {
    auto s = VideoState::initialState();
    return videoReducer(s, ActionRef(UpdateVideoLoadingStatusAction{.code = code}));
}

// Gives the items the ids "f0" to "f(n-1)"; with n = 0 the list is empty, which the index tests
// use as a case of its own.
std::vector<AudioRequestDataList> playList(int n) {
    std::vector<AudioRequestDataList> list;
    for (int i = 0; i < n; ++i) {
        AudioRequestDataList item;
        item.fid = "f" + std::to_string(i);
        list.push_back(item);
    }
    return list;
}

}  // namespace

TEST(VideoSlice, UpdatesCarryingNothingKeepEveryField) {
    auto s = withError(21004);
    // These fields are filled by hand so that an update which reset one of them to some other
    // value would no longer equal s.
    s.playerId = "p1";
    s.data = std::vector<VideoList>(1);
    s.volume = 70.0;
    s.speed = 1.5;
    s.isPlaying = false;
    s.fileName = "a.mp4";
    s.fid = "f1";
    s.pdirFid = "d1";
    s.fileSource = "cloud";
    s.sdrMode = true;
    s.hdrMode = true;
    s.playCookies = "c";
    s.objKey = "k";
    // Every entry reduces the same s instead of the previous result, so one faulty action cannot
    // spoil the others and the name shown on failure points at it.
    const std::vector<std::pair<const char*, VideoState>> reduced = {
        {"fileInfo", videoReducer(s, ActionRef(UpdateFileInfoAction{}))},
        {"videoState", videoReducer(s, ActionRef(UpdateVideoStateAction{}))},
        {"playerInfo", videoReducer(s, ActionRef(UpdateVideoPlayerInfoAction{}))},
        {"hdr", videoReducer(s, ActionRef(UpdateHDRModeAction{}))},
    };
    // The whole state is compared, so the error with code 21004 has to survive as well.
    for (const auto& [name, next] : reduced) EXPECT_EQ(next, s) << name;
}

TEST(VideoSlice, ErrorSurvivesEveryActionButLoadingStatus) {
    const auto s = withError(21004);
    // Unlike the test above, nearly all of these actions carry a value. The error must stay even
    // when the action really changes the state.
    const std::vector<std::pair<const char*, VideoState>> kept = {
        {"toolbar", videoReducer(s, ActionRef(ToolbarShowAction{true}))},
        {"playData", videoReducer(s, ActionRef(UpdatePlayDataAction{.defaultIdx = 1}))},
        {"fullScreen", videoReducer(s, ActionRef(UpdateFullScreenAction{true}))},
        {"sourceIndex", videoReducer(s, ActionRef(UpdateSourceIndexAction{2}))},
        {"fileInfo", videoReducer(s, ActionRef(UpdateFileInfoAction{.fid = "f"}))},
        {"videoState", videoReducer(s, ActionRef(UpdateVideoStateAction{.isPlaying = false}))},
        {"playerInfo", videoReducer(s, ActionRef(UpdateVideoPlayerInfoAction{"p"}))},
        {"hdr", videoReducer(s, ActionRef(UpdateHDRModeAction{.hdrMode = true}))},
        {"tracks", videoReducer(s, ActionRef(UpdateAudioTrackDataAction{}))},
    };
    for (const auto& [name, next] : kept) {
        // The assertion stops the test before an empty optional is dereferenced on the next line.
        ASSERT_TRUE(next.error.has_value()) << name;
        EXPECT_EQ(next.error->code, 21004) << name;
    }
    // This action carries no code, and here that means "no error": 21004 is gone afterwards. For
    // the error, absence clears, while the other fields of the same action are kept when absent.
    const auto cleared = videoReducer(s, ActionRef(UpdateVideoLoadingStatusAction{.isLoading = true}));
    EXPECT_FALSE(cleared.error.has_value());
    EXPECT_TRUE(cleared.isLoading);
}

TEST(VideoSlice, LoadingStatusKeepsAbsentFieldsAndSetsTheCarriedError) {
    auto s = VideoState::initialState();
    s.fileName = "a.mp4";
    // The action below names neither this flag nor the file name, so both must come through
    // unchanged while the error is set.
    s.isTranscoding = true;
    const auto next =
        videoReducer(s, ActionRef(UpdateVideoLoadingStatusAction{.code = 21002, .isLoading = false}));
    EXPECT_EQ(next.fileName, "a.mp4");
    EXPECT_TRUE(next.isTranscoding);
    ASSERT_TRUE(next.error.has_value());
    EXPECT_EQ(next.error->showMsg(), "视频正在转码中，请稍后重试");
}

TEST(VideoError, MessagesByWholeCode) {
    // 2100 and 210020 both share digits with 21002 but get the general text, so a message may not
    // be chosen by a prefix or a part of the code. Zero has no text of its own either.
    const std::vector<std::pair<int, std::string>> cases = {
        {-1, "该视频无法播放，换一个试试吧"},
        {21002, "视频正在转码中，请稍后重试"},
        {40200, "网路不给力，请稍后再试"},
        {32008, "超级会员才可播放原画视频哦"},
        {2100, "播放失败"},
        {210020, "播放失败"},
        {0, "播放失败"},
    };
    for (const auto& [code, msg] : cases) EXPECT_EQ(VideoError{code}.showMsg(), msg) << code;
    // The text form puts the number in front of the message, joined by a colon.
    EXPECT_EQ(VideoError{22002}.toString(), "22002:无权限访问");
}

TEST(VideoSlice, AudioTracksCanBeClearedButFileInfoNeverTouchesThem) {
    auto s = VideoState::initialState();
    // An empty AudioTrackData still counts as present: the checks below ask whether the optional
    // holds something, not whether there are tracks in it.
    s.audioTrackData = AudioTrackData{};
    EXPECT_TRUE(videoReducer(s, ActionRef(UpdateFileInfoAction{.fid = "f2", .fileName = "b.mkv"}))
                    .audioTrackData.has_value());
    // An action without tracks is the way to remove them, so absence must not be read as "keep" in
    // this reducer branch.
    EXPECT_FALSE(videoReducer(s, ActionRef(UpdateAudioTrackDataAction{})).audioTrackData.has_value());
}

TEST(VideoSlice, UpdatePlayDataAlwaysSetsIndexAndResumePoint) {
    auto s = VideoState::initialState();
    // The start values are not zero, so the zeros in the action show that 0 is a value to store
    // and not a sign for "nothing given". Going from 3 and 99 to 0 and 0 must work, for instance
    // to play the first entry from its beginning.
    s.defaultIdx = 3;
    s.lastPlayTime = 99;
    s.playCookies = "kept";
    const auto next = videoReducer(s, ActionRef(UpdatePlayDataAction{.defaultIdx = 0, .lastPlayTime = 0}));
    EXPECT_EQ(next.defaultIdx, 0);
    EXPECT_EQ(next.lastPlayTime, 0);
    EXPECT_EQ(next.playCookies, "kept");
}

TEST(VideoSlice, ProgressIsReportedOnlyForCloudFiles) {
    struct Case {
        std::string fid;
        std::string source;
        bool expected;
    };
    // An empty file id rules reporting out. With an id, local and backup sources are refused in
    // the spellings listed, while an empty source is treated like a cloud file.
    const std::vector<Case> cases = {
        {"", "", false},        {"f", "local", false}, {"f", "LOCAL", false}, {"f", "Backup", false},
        {"f", "BACKUP", false}, {"f", "", true},       {"f", "cloud", true},
    };
    for (const auto& c : cases) {
        auto s = VideoState::initialState();
        s.fid = c.fid;
        s.fileSource = c.source;
        EXPECT_EQ(s.canReportPlayProgress(), c.expected) << c.fid << "/" << c.source;
    }
}

TEST(VideoSlice, FileTitleDropsOnlyTheLastExtension) {
    // The name is cut at its last dot, so "movie.part1.mkv" keeps "movie.part1". A name without a
    // dot stays whole, and an empty one gets a placeholder title.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"movie.part1.mkv", "movie.part1"}, {"clip.mp4", "clip"}, {"noext", "noext"}, {"", "未知文件"}};
    for (const auto& [name, title] : cases) {
        auto s = VideoState::initialState();
        s.fileName = name;
        EXPECT_EQ(s.fileTitle(), title) << name;
    }
}

TEST(AudioSlice, IndexEndsAreJudgedAgainstTheStoredPlayList) {
    struct Case {
        int listSize;
        int idx;
        bool isPrev;
        bool isNext;
    };
    // isPrev marks the first position and isNext the last, so both are true in a list of one. In a
    // list of three, index 2 is the last. With an empty list, index 0 counts as both ends, and
    // index 4 lies past the end but is not the first.
    const std::vector<Case> cases = {{3, 0, true, false}, {3, 1, false, false}, {3, 2, false, true},
                                     {1, 0, true, true},  {0, 0, true, true},   {0, 4, false, true}};
    for (const auto& c : cases) {
        // The list has to be stored before the index, because the index action works out both
        // flags from the list it finds in the state.
        auto s =
            audioReducer(AudioState::initialState(), ActionRef(UpdateAudioListAction{playList(c.listSize)}));
        s = audioReducer(s, ActionRef(UpdateCurAudioIndexAction{c.idx}));
        EXPECT_EQ(s.idx, c.idx);
        EXPECT_EQ(s.isPrev, c.isPrev) << c.listSize << "/" << c.idx;
        EXPECT_EQ(s.isNext, c.isNext) << c.listSize << "/" << c.idx;
    }
}

TEST(AudioSlice, IndexSetBeforeTheListUsesTheOldList) {
    // No list has been stored yet, so index 1 is already at or past the end.
    auto s = audioReducer(AudioState::initialState(), ActionRef(UpdateCurAudioIndexAction{1}));
    EXPECT_TRUE(s.isNext);
    s = audioReducer(s, ActionRef(UpdateAudioListAction{playList(3)}));
    // Index 1 is the middle of three entries, so a recomputation would give false here. Code that
    // wants correct flags must send the index again after the list.
    EXPECT_TRUE(s.isNext) << "the list arriving later does not recompute the ends";
}

TEST(AudioSlice, ActionsSetOnlyWhatTheyCarry) {
    auto s = AudioState::initialState();
    s = audioReducer(s, ActionRef(UpdateAudioTimeAction{.duration = 200, .playPos = 10, .curPos = 12}));
    // The second time action leaves out the duration, so 200 remains while the position moves from
    // 10 to 20.
    s = audioReducer(s, ActionRef(UpdateAudioTimeAction{.playPos = 20, .curPos = 21}));
    EXPECT_EQ(s.duration, 200);
    EXPECT_EQ(s.playPos, 20);
    s = audioReducer(s, ActionRef(UpdateAudioStateAction{.playState = PlayState::playing}));
    s = audioReducer(s, ActionRef(UpdateAudioPlayerInfoAction{.playerId = "a1", .audioMode = "simple"}));
    // No action in this test names speed or requestPlaylist, so the checks show what a state holds
    // when nobody has set them.
    EXPECT_EQ(s.speed, 1.0);
    EXPECT_EQ(s.playState, PlayState::playing);
    EXPECT_EQ(s.playerId, "a1");
    EXPECT_TRUE(s.requestPlaylist);
    EXPECT_EQ(s.audioMode, "simple");
}

TEST(UserSlice, MembershipTiersNeedASignedInUser) {
    struct Case {
        bool isLogin;
        toolkit::Json memberInfo;
        bool svip;
        bool plus;
    };
    // The same member type gives a tier only with isLogin true. The two tiers exclude each other
    // in these cases, and a missing or ordinary type gives neither.
    const std::vector<Case> cases = {
        {true, {{"member_type", "SUPER_VIP"}}, true, false},
        {true, {{"member_type", "Z_VIP"}}, false, true},
        {false, {{"member_type", "SUPER_VIP"}}, false, false},
        {true, toolkit::Json::object(), false, false},
        {true, {{"member_type", "NORMAL"}}, false, false},
    };
    for (const auto& c : cases) {
        const auto u =
            userReducer(UserState::initialState(),
                        ActionRef(UpdateUserInfoAction{.isLogin = c.isLogin, .memberInfo = c.memberInfo}));
        EXPECT_EQ(u.isSVip(), c.svip) << c.memberInfo.dump();
        EXPECT_EQ(u.isSVipPlus(), c.plus) << c.memberInfo.dump();
        EXPECT_EQ(u.isSVipOrPlus(), c.svip || c.plus);
    }
}

TEST(UserSlice, UpdateSetsWhatItCarriesAndKeepsTheRest) {
    // isLogin is false although an id and a cookie are given: the reducer stores each carried
    // field as it is and does not empty the others for a signed-out user.
    const auto signedIn = userReducer(
        UserState::initialState(), ActionRef(UpdateUserInfoAction{.isLogin = false,
                                                                  .uid = "u1",
                                                                  .cookie = "c1",
                                                                  .userInfo = toolkit::Json{{"name", "n"}},
                                                                  .memberInfo = toolkit::Json{{"k", "v"}}}));
    EXPECT_FALSE(signedIn.isLogin);
    EXPECT_EQ(signedIn.uid, "u1");
    EXPECT_EQ(signedIn.cookie, "c1");
    EXPECT_EQ(signedIn.userInfo, (toolkit::Json{{"name", "n"}}));
    EXPECT_EQ(signedIn.memberInfo, (toolkit::Json{{"k", "v"}}));

    // The expectation is a full copy with one field changed, so the comparison also covers the
    // fields that the update leaves out.
    auto expected = signedIn;
    expected.cookie = "c2";
    EXPECT_EQ(userReducer(signedIn, ActionRef(UpdateUserInfoAction{.cookie = "c2"})), expected);
}

TEST(WindowSlice, UpdateKeepsAbsentFieldsAndDerivesTheTab) {
    auto w = windowReducer(
        WindowState::initialState(),
        ActionRef(UpdateWindowStateAction{.style = WindowStyle::panel, .panelState = PanelState::document}));
    EXPECT_TRUE(w.isDocTab());
    EXPECT_FALSE(w.isNormalStyle());
    // Only the pin is carried this time, so the document tab chosen before must still be there.
    w = windowReducer(w, ActionRef(UpdateWindowStateAction{.isPin = true}));
    EXPECT_TRUE(w.isPin);
    EXPECT_EQ(w.panelState, PanelState::document);
    EXPECT_EQ(windowReducer(w, ActionRef(UpdateWindowStateAction{})), w);
    // These are the names used in reports, and they differ from the enumerator names. The window
    // thunk tests expect "summary" when the panel closes on the document tab.
    EXPECT_EQ(statStr(PanelState::course), "ppt");
    EXPECT_EQ(statStr(PanelState::document), "summary");
}
