#include "pelk_video_paly/store/effects/audio_play_list.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/audio_actions.h"
#include "pelk_video_paly/store/effects/audio_info.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

// One half of the list, or the failure that kept it back: both halves are awaited
// even when the first one fails, so that neither request is left running unowned.
struct AudioListHalf {
    AudioListHalf() {}  // NOLINT: not an aggregate, see the coroutine notes
    std::optional<AudioListData> reply;
    std::exception_ptr failure;
};

toolkit::Task<AudioListHalf> requestAudioListHalf(std::string fileName, std::string direction,
                                                  std::string fid, std::string pdirFid) {
    AudioListHalf half;
    try {
        half.reply = co_await getAudioPlayList(std::move(fileName), std::move(direction), std::move(fid),
                                               std::move(pdirFid));
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        half.failure = std::current_exception();
    }
    co_return half;
}

bool isRequestFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The halves as they came, or none when a request failed; a failure of another kind
// is the thunk's own.
std::vector<AudioListData> audioListResults(std::vector<AudioListHalf> halves) {
    std::vector<AudioListData> results;
    for (auto& half : halves) {
        if (!half.failure) {
            results.push_back(std::move(*half.reply));
            continue;
        }
        if (!isRequestFailure(half.failure)) std::rethrow_exception(half.failure);
        logAudioFailure(half.failure);
        return {};
    }
    return results;
}

// Both halves start at the current file, so a consistent list holds it twice in a
// row; anything else would leave the index on another file than the one playing.
bool isDoubledSeam(const std::vector<AudioRequestDataList>& playList,
                   std::vector<AudioRequestDataList>::const_iterator at,
                   const std::optional<std::string>& fid) {
    return at != playList.end() && std::next(at) != playList.end() && std::next(at)->fid == fid;
}

}  // namespace

toolkit::Task<void> audioPlayList(AppStore& store, AudioRequestData current, bool requestPlaylist) {
    std::vector<AudioListData> results;
    if (requestPlaylist) {
        const std::string fileName = current.fileName.value_or("");
        const std::string fid = current.fid.value_or("");
        const std::string pdirFid = current.pdirFid.value_or("");
        auto before = requestAudioListHalf(fileName, "before", fid, pdirFid);
        auto after = requestAudioListHalf(fileName, "after", fid, pdirFid);
        std::vector<AudioListHalf> halves;
        halves.push_back(co_await std::move(before));
        halves.push_back(co_await std::move(after));
        results = audioListResults(std::move(halves));
    }

    std::vector<AudioRequestDataList> playList;
    const bool consistent =
        results.size() >= 2 && std::none_of(results.begin(), results.end(),
                                            [](const AudioListData& r) { return r.code.value_or(0) != 0; });
    if (consistent) {
        const auto& before = results[0].data.value_or(std::vector<AudioRequestDataList>{});
        playList.assign(before.rbegin(), before.rend());
        const auto& after = results[1].data.value_or(std::vector<AudioRequestDataList>{});
        playList.insert(playList.end(), after.begin(), after.end());
    } else {
        playList.push_back(static_cast<const AudioRequestDataList&>(current));
    }

    int idx = 0;
    if (requestPlaylist) {
        const auto it =
            std::find_if(playList.begin(), playList.end(),
                         [&](const AudioRequestDataList& entry) { return entry.fid == current.fid; });
        idx = static_cast<int>(it - playList.begin());
        if (playList.size() >= 2 && isDoubledSeam(playList, it, current.fid)) {
            playList.erase(it);
        } else if (playList.size() != 1 || it == playList.end()) {
            logAudioFailure(std::make_exception_ptr(
                std::runtime_error("audio play list does not meet at the current file")));
            playList.assign(1, static_cast<const AudioRequestDataList&>(current));
            idx = 0;
        }
    }

    const auto size = static_cast<std::int64_t>(playList.size());
    bridge4app().baseParams(Json{{"play_list_type", "same_dir"}, {"play_list_size", size}});
    bridge4app().exposure("audio_playlist", Json{{"c", "function"}, {"d", "playlist"}, {"num", size}});
    store.dispatch(UpdateAudioListAction{.playList = std::move(playList)});
    store.dispatch(UpdateCurAudioIndexAction{.idx = idx});
}

}  // namespace pelk
