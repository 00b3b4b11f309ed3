/*
 * Selects subtitles and audio tracks and carries remembered choices over to the next video. A
 * subtitle the engine already knows is switched to by index. One it does not know is loaded,
 * handed over by handleAddSubtitle and switched to when the engine's onSubtitlesAdded answer
 * arrives. m_loadingSubtitle marks the one pending load and ties that answer to its request; it is
 * cleared when the load succeeds, fails or is dropped. The time subtitles are on screen is summed
 * up across switches for the closing record.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_flow.h"
#include "pelk_video_paly/biz/subtitle/subtitle_content.h"
#include "pelk_video_paly/biz/subtitle/subtitle_sources.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/audio_track_init.h"
#include "pelk_video_paly/store/effects/engine_event_data.h"
#include "pelk_video_paly/store/effects/playback_toast.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_user_inherit_cms.h"
#include "pelk_video_paly/store/effects/video_user_inherit_manager.h"
#include "pelk_video_paly/store/effects/video_user_inherit_stat.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

namespace {

// The first track the remembered one names: the same title, else a title of the same
// language group, else the same language. Audio tracks and subtitles share the rule.
template <class Track, class TitleOf, class LanguageOf>
const Track* findRememberedTrack(const std::vector<Track>& tracks, const std::optional<std::string>& title,
                                 const std::optional<std::string>& language, TitleOf titleOf,
                                 LanguageOf languageOf) {
    // Each rule runs over the whole list before the next one is tried, so a track further down
    // with the same title beats an earlier one that shares only the language. Within a rule the
    // list order decides. The result points into `tracks` and is valid only as long as that
    // vector.
    const auto first = [&](auto matches) -> const Track* {
        for (const auto& track : tracks)
            if (matches(track)) return &track;
        return nullptr;
    };
    // Two absent titles compare equal, so a caller that does not want untitled tracks to match
    // must pass an empty string instead of no title.
    if (const auto* byTitle = first([&](const Track& t) { return titleOf(t) == title; })) return byTitle;
    if (const auto* byGroup = first([&](const Track& t) {
            return VideoManager::isMatchLanguage(titleOf(t).value_or(""), title.value_or(""));
        }))
        return byGroup;
    return first([&](const Track& t) { return languageOf(t) == language; });
}

std::string titleOrDash(const std::optional<std::string>& title) {
    return title ? *title : "-";
}

}  // namespace

// The inline tracks are handled before autoSwitchSubtitle, which picks from the inline list in the
// store. External subtitles and the translation check depend on the file's id alone and start even
// when the metadata is unusable.
void VideoManager::setupSubtitle(const toolkit::Json& metaData) {
    // Every initialisation subscribes again; answers while nothing is pending are
    // ignored, so the extra subscriptions act once.
    eventBus().on("onSubtitlesAdded",
                  [this](const std::any& data) { handleAddSubtitleResult(engineEventData(data)); });
    if (metaData.is_object()) {
        try {
            handleInlineSubtitles(metaData);
        } catch (const std::exception& e) {
            // Tracks the engine describes wrongly are not shown; the video still starts.
            toolkit::detach(DovrConsole::error(std::string("subtitle tracks: ") + e.what()));
        }
        toolkit::detach(autoSwitchSubtitle());
    }
    if (fileInfo && fileInfo->fid && !fileInfo->fid->empty()) {
        toolkit::detach(store().dispatch(handleRequestNextPageExtenalSubtitle(fileInfo->pdirFid)));
        toolkit::detach(store().dispatch(checkSubtitleTranslate(videoState().fid)));
    }
}

toolkit::Task<void> VideoManager::autoSwitchSubtitle() {
    if (!VideoUserInheritCMS::enableInheritSubtitle()) co_return;
    // Taken before the wait, so the record describes the video this was started for, even if
    // another one has been opened meanwhile.
    const toolkit::Json bizArgs = statBizArgs();
    const auto options =
        co_await VideoUserInheritManager::instance().getUserSelectOptions(userSelectOptionsKey());
    if (!options) {
        VideoUserInheritStat::inheritSubtitle(
            {{"target_subtitle", "-"}, {"inherited_subtitle", "-"}, {"result", "0"}, {"failure_reason", "2"}},
            bizArgs);
        co_return;
    }
    const SubtitleList tracks =
        store().state().videoSubtitleState.inlineSubtitleList.value_or(SubtitleList{});
    // The remembered title is passed as "" when absent: an untitled track then does not count as
    // having the same title, and only its language can match.
    const auto& remembered = options->subtitleTrack;
    // Choices remembered for the folder without a subtitle among them name no track:
    // an untitled track of unknown language must not be turned on for them.
    const SubtitleInfoPtr* winner =
        remembered ? findRememberedTrack(
                         tracks, std::optional<std::string>(remembered->title.value_or("")),
                         remembered->language, [](const SubtitleInfoPtr& t) { return t->title; },
                         [](const SubtitleInfoPtr& t) { return t->language; })
                   : nullptr;
    if (winner) {
        // The flag marks the choice as inherited, so it is reported and not saved again.
        handleSelectSubtitle(*winner, true);
        co_return;
    }
    // The failure reason is "0" when the video has no inline tracks and "1" when it has some but
    // none fits; "2" above stands for no remembered options at all.
    VideoUserInheritStat::inheritSubtitle(
        {{"target_subtitle", titleOrDash(remembered ? remembered->title : std::nullopt)},
         {"inherited_subtitle", "-"},
         {"result", "0"},
         {"failure_reason", tracks.empty() ? "0" : "1"}},
        bizArgs);
}

// The subtitle must not be null. A negative index means the engine has not been given it yet: an
// external one is loaded now, while any other type only stays pending for a later load call.
void VideoManager::handleSelectSubtitle(SubtitleInfoPtr subtitle, bool isFromInherit) {
    m_loadingSubtitle = subtitle;
    m_loadingSubtitleSince = toolkit::Clock::nowMs();
    if (subtitle->index < 0) {
        if (subtitle->type == SubtitleType::extenal) {
            playbackToast().toast("字幕加载中...", PlaybackToastKind::text);
            subtitle->checkFilePath();
            handleLoadSubtitleContent(subtitle);
        }
    } else {
        // Sent before the switch, because handleSwitchSubtitle clears the pending subtitle and its
        // start time, from which the record is built.
        if (subtitle->type != SubtitleType::ai) sendSubtitleChangeResult("success");
        handleSwitchSubtitle(subtitle->index);
    }
    const auto key = userSelectOptionsKey();
    // Only inline tracks are remembered, and only where there is a key to store them under.
    if (subtitle->type != SubtitleType::inline_ || !key) return;
    if (!isFromInherit) {
        toolkit::detach(VideoUserInheritManager::instance().saveUserSelectOptions(
            *key, std::nullopt, std::nullopt, UserInheritTrackInfo{subtitle->title, subtitle->language}));
        return;
    }
    toolkit::detach(reportInheritedSubtitle(*key, subtitle));
}

// Records both the remembered title and the one chosen. They differ when the track was found
// through its language: "English" may have been remembered and "English SDH" turned on.
toolkit::Task<void> VideoManager::reportInheritedSubtitle(std::string key, SubtitleInfoPtr subtitle) {
    const toolkit::Json bizArgs = statBizArgs();
    const auto options = co_await VideoUserInheritManager::instance().getUserSelectOptions(key);
    const auto remembered = options && options->subtitleTrack ? options->subtitleTrack->title : std::nullopt;
    VideoUserInheritStat::inheritSubtitle({{"target_subtitle", titleOrDash(remembered)},
                                           {"inherited_subtitle", titleOrDash(subtitle->title)},
                                           {"result", 1}},
                                          bizArgs);
    Brel::success(Monitor{.msg = "自动使用字幕",
                          .code = BrelCode::userSelectOptions,
                          .c1 = key,
                          .c4 = subtitle->language.value_or("") + ":" + subtitle->title.value_or("")});
}

toolkit::Task<bool> VideoManager::handleLoadSubtitle(SubtitleInfoPtr subtitle) {
    // The subtitle must be the very object that is pending, so it has to be selected first; one
    // replaced by a newer selection gives false.
    if (!subtitle || subtitle != m_loadingSubtitle) co_return false;
    // Set up before the load starts: a load that fails at once completes it at once.
    if (m_subtitleLoadCompleter.isCompleted()) m_subtitleLoadCompleter = toolkit::Completer<bool>();
    auto result = m_subtitleLoadCompleter.future();
    handleLoadSubtitleContent(subtitle);
    // Resumes with true from handleAddSubtitleResult or with false from handleLoadSubtitleFaild.
    co_return co_await std::move(result);
}

// Replaces the pending subtitle without noting a start time: the load time goes only into the
// change record, which is not sent for AI subtitles.
void VideoManager::changeAIBilingualSubtitle(SubtitleInfoPtr subtitle) {
    m_loadingSubtitle = subtitle;
    handleLoadSubtitleContent(subtitle);
}

// Hands the subtitle to the engine under its unique id, by which handleAddSubtitleResult
// recognises the answer. Text already in memory is preferred to the file path.
void VideoManager::handleAddSubtitle(SubtitleInfoPtr subtitle) {
    const std::string id = subtitle->uniqueId();
    toolkit::Json request = {{"subtitle_id", id}, {"subtitle_context", id}};
    if (subtitle->content && !subtitle->content->empty()) {
        request["subtitle_content"] = *subtitle->content;
    } else {
        // The engine reads local files only: the file downloaded into the cache.
        request["subtitle_url"] = subtitle->filePath.value_or("");
    }
    // A refused subtitle gets no engine answer: its load ends here.
    if (!kestelController().addSubtitle(request.dump())) handleLoadSubtitleFaild();
}

void VideoManager::handleAddSubtitleResult(const std::optional<vell::EventData>& data) {
    // A repeated answer stops here, as the first one has cleared the pending subtitle. An answer
    // for a subtitle that has since been replaced fails the id comparison below.
    if (!m_loadingSubtitle || !data) return;
    const toolkit::Json& values = engineEventValue(*data, "values");
    if (ToolsExt::getString(values, "subtitle_id") != m_loadingSubtitle->uniqueId()) return;
    if (!Tools::parseBool(engineEventValue(*data, "success"))) {
        handleLoadSubtitleFaild();
        return;
    }
    const auto index = Tools::tryParseInt(ToolsExt::getString(values, "subtitle_index")).value_or(-1);
    // Kept on the shared object, so selecting this subtitle again switches by index and needs no
    // second load.
    m_loadingSubtitle->index = index;
    // The record has to go out before handleSwitchSubtitle clears the pending subtitle.
    if (m_loadingSubtitle->type != SubtitleType::ai) sendSubtitleChangeResult("success");
    handleSwitchSubtitle(index);
    m_subtitleLoadCompleter.complete(true);
}

// Both the failure record and the AI flag are taken from the pending subtitle, so they come before
// the reset.
void VideoManager::handleLoadSubtitleFaild() {
    sendSubtitleChangeResult("fail");
    const bool ai = m_loadingSubtitle && m_loadingSubtitle->type == SubtitleType::ai;
    eventBus().emit("onSubtitleLoadResult", std::map<std::string, bool>{{"success", false}, {"type_ai", ai}});
    m_loadingSubtitle.reset();
    m_loadingSubtitleSince.reset();
    // Every failed load ends a waiting handleLoadSubtitle, also one that never reached
    // the engine (an AI subtitle without text, a file that cannot be fetched).
    m_subtitleLoadCompleter.complete(false);
}

// AI subtitles get no record. The load time runs from the selection: chosen at 5000 and finished
// at 5800 gives 800, and 0 without a start time. With nothing pending the text fields are empty.
void VideoManager::sendSubtitleChangeResult(const std::string& result) {
    const auto& subtitle = m_loadingSubtitle;
    if (subtitle && subtitle->type == SubtitleType::ai) return;
    const std::int64_t loadTime =
        m_loadingSubtitleSince ? toolkit::Clock::nowMs() - *m_loadingSubtitleSince : 0;
    toolkit::Json data = toolkit::Json::object();
    // Only a success names the function; the failure record never did.
    if (result == "success") data = {{"c", "function"}, {"d", "subtitle_panel_change_resulut"}};
    data["result"] = result;
    data["load_time"] = loadTime;
    data["fid"] = subtitle ? subtitle->fid.value_or("") : "";
    data["subtitle_name"] = subtitle ? subtitle->displayName() : "";
    data["type"] = subtitle ? subtitleTypeName(subtitle->type) : "";
    bridge4app().others("19999", "subtitle_panel_change_resulut", std::move(data));
}

// Closes the running display interval and opens the next: shown since 10000 and switched at 14000
// adds 4000 to the total, and counting goes on from 14000.
void VideoManager::handleSwitchSubtitle(std::int64_t index) {
    const std::int64_t now = toolkit::Clock::nowMs();
    if (m_subtitleShowStartMs > 0) m_subtitleShowMs += now - m_subtitleShowStartMs;
    m_subtitleShowStartMs = now;
    kestelController().selectSubtitle(static_cast<int>(index));
    store().dispatch(UpdateSubtitleSelectAction{.subtitleIndex = index});
    // Read before the reset below, since listeners are told whether the loaded subtitle was an AI
    // one.
    const bool ai = m_loadingSubtitle && m_loadingSubtitle->type == SubtitleType::ai;
    eventBus().emit("onSubtitleLoadResult", std::map<std::string, bool>{{"success", true}, {"type_ai", ai}});
    m_loadingSubtitle.reset();
    m_loadingSubtitleSince.reset();
}

// Ends the display interval and sets its start to 0, so onBeforeDestroy does not count the same
// time again. A load still pending is dropped, and a late engine answer then finds nothing to act
// on.
void VideoManager::removeSubtitle() {
    if (m_subtitleShowStartMs > 0) m_subtitleShowMs += toolkit::Clock::nowMs() - m_subtitleShowStartMs;
    m_subtitleShowStartMs = 0;
    m_loadingSubtitle.reset();
    m_loadingSubtitleSince.reset();
    kestelController().selectSubtitle(-1);
}

void VideoManager::handleSetSubtitleTimeOffset(std::int64_t offsetMs) {
    bridge4app().click("subtitle_panel_time",
                       {{"c", "function"}, {"d", "subtitle_panel_time"}, {"time_offset", offsetMs}});
    // The player gets the offset in a detached call, so the store is updated without waiting for
    // it.
    toolkit::detach(kestelController().setSubtitleTimeOffset(offsetMs));
    store().dispatch(UpdateSubtitleSettingAction{.subtitleTimeOffset = offsetMs});
}

// The size goes only into the store; the engine is not told.
void VideoManager::handleSubtitleFontSize(const std::string& size) {
    bridge4app().click("subtitle_panel_size",
                       {{"c", "function"}, {"d", "subtitle_panel_size"}, {"frontSize", size}});
    store().dispatch(UpdateSubtitleSettingAction{.subtitleFontSize = size});
}

// A track without an index is treated as track 0. An inherited choice is applied like one made by
// the user but is reported instead of saved.
void VideoManager::handleSelectAudioTrack(const AudioTrackInfo& track, bool isFromInerit) {
    const std::int64_t index = track.index.value_or(0);
    toolkit::detach(kestelController().setOption("rw.instance.select_audio", std::to_string(index)));
    // Works on a copy in which only the current index changes, so the track list in the store is
    // kept.
    AudioTrackData tracks = videoState().audioTrackData.value_or(AudioTrackData{});
    tracks.curIndex = index;
    store().dispatch(UpdateAudioTrackDataAction{.audioTrackData = tracks});
    const auto key = userSelectOptionsKey();
    // Without a key the track is still switched, just not remembered.
    if (!key) return;
    if (!isFromInerit) {
        toolkit::detach(VideoUserInheritManager::instance().saveUserSelectOptions(
            *key, UserInheritTrackInfo{track.title, track.language}));
        return;
    }
    Brel::success(Monitor{.msg = "自动使用音轨",
                          .code = BrelCode::userSelectOptions,
                          .c1 = *key,
                          .c3 = track.language.value_or("") + ":" + track.title.value_or("")});
}

// Offers the engine's audio tracks and applies the remembered one. The metadata is taken by value
// because the coroutine suspends while the caller goes on.
toolkit::Task<void> VideoManager::setupAudioTrack(toolkit::Json metaData) {
    if (!metaData.is_object()) co_return;
    const std::string current = co_await kestelController().getOption("ro.instance.current_audio");
    const auto currentIndex = Tools::tryParseInt(current);
    if (!currentIndex) toolkit::detach(DovrConsole::error("current audio track: " + current));
    const AudioTrackData data = AudioTrackData::fromMetaJson(metaData);
    std::optional<UserInheritTrackInfo> remembered;
    if (VideoUserInheritCMS::enableInheritAudio()) {
        const auto options =
            co_await VideoUserInheritManager::instance().getUserSelectOptions(userSelectOptionsKey());
        if (options) remembered = options->audioTrack;
    }
    const auto inherited = findInheritAudio(data, remembered);
    // An inherited track comes first, then the engine's current one, then 0: inherited 2 with
    // current "1" gives 2, no inherited track gives 1, and an unreadable current value gives 0.
    const std::int64_t index = inherited && inherited->index ? *inherited->index : currentIndex.value_or(0);
    initAudioTracks(data, index, inherited, remembered, statBizArgs());
    // Follows initAudioTracks, because handleSelectAudioTrack builds on the track data found in
    // the store.
    if (inherited) handleSelectAudioTrack(*inherited, true);
}

// The remembered title is passed unchanged, so a remembered track without a title matches the
// first untitled one, unlike with subtitles. The result is a copy and does not depend on `data`
// afterwards.
std::optional<AudioTrackInfo> VideoManager::findInheritAudio(
    const AudioTrackData& data, const std::optional<UserInheritTrackInfo>& remembered) {
    if (!VideoUserInheritCMS::enableInheritAudio() || !remembered) return std::nullopt;
    const auto* found = findRememberedTrack(
        data.audioTrackList, remembered->title, remembered->language,
        [](const AudioTrackInfo& t) { return t.title; }, [](const AudioTrackInfo& t) { return t.language; });
    return found ? std::optional(*found) : std::nullopt;
}

// Both texts must fit the same group, each by containing one of its words or being contained in
// one. With a group of "中文" and "国语", the titles "国语配音" and "中文" match. The comparison is
// case-sensitive.
bool VideoManager::isMatchLanguage(const std::string& a, const std::string& b) {
    // An empty text would be found inside every word and so match every group.
    if (a.empty() || b.empty()) return false;
    // Empty words are passed over for the same reason: each text contains them.
    const auto inGroup = [](const std::vector<std::string>& group, const std::string& text) {
        for (const auto& word : group)
            if (!word.empty() &&
                (text.find(word) != std::string::npos || word.find(text) != std::string::npos))
                return true;
        return false;
    };
    for (const auto& group : VideoUserInheritCMS::inheritMatchLanguageGroup())
        if (inGroup(group, a) && inGroup(group, b)) return true;
    return false;
}

}  // namespace pelk
