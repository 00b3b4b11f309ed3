/*
 * Turns the engine's track list into one store update, an exposure when a track can be marked, and
 * one inheritance report. The marked track is found by the engine's index alone; the matched and
 * remembered tracks feed only the report and do not change what is marked.
 */
#include "pelk_video_paly/store/effects/audio_track_init.h"

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_user_inherit_stat.h"
#include "pelk_video_paly/store/video_actions.h"

namespace pelk {

void initAudioTracks(const AudioTrackData& data, std::int64_t currentIndex,
                     const std::optional<AudioTrackInfo>& matched,
                     const std::optional<UserInheritTrackInfo>& remembered, const toolkit::Json& bizArgs) {
    std::optional<std::string> failureReason;
    const auto& tracks = data.audioTrackList;
    if (!tracks.empty() && currentIndex >= 0) {
        // The first track stands in when no index matches: with tracks 1 and 2 and a current index
        // of 5, track 1 is marked and named as the default language.
        const AudioTrackInfo* current = &tracks.front();
        // The last of several tracks with the index: the engine lists duplicates in
        // the order it would pick them.
        for (const auto& track : tracks) {
            if (track.index == currentIndex) current = &track;
        }
        store().dispatch(UpdateAudioTrackDataAction{data.copyWith(current->index)});
        bridge4app().exposure("language", Json{{"c", "function"},
                                               {"d", "language"},
                                               {"language_total_num", std::to_string(tracks.size())},
                                               {"default_language_name", current->displayName()}});
        if (!matched) failureReason = "1";
    } else {
        // With no tracks or a negative index the data is stored as it came, with no track marked
        // and no exposure sent.
        store().dispatch(UpdateAudioTrackDataAction{data});
        failureReason = "0";
    }
    Json stat = {{"target_audiotrack", remembered && remembered->title ? *remembered->title : "-"},
                 {"inherited_audiotrack", matched && matched->title ? *matched->title : "-"},
                 {"result", matched ? "1" : "0"}};
    if (failureReason) stat["failure_reason"] = *failureReason;
    VideoUserInheritStat::inheritAudio(stat, bizArgs);
}

}  // namespace pelk
