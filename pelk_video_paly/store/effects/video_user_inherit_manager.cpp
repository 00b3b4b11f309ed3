/*
 * Remembers audio, subtitle and resolution choices per key, in memory and as one JSON text in the
 * preferences. The constructor starts a detached load, and both reading and saving wait for it
 * before they touch the entries. A save changes memory first and then writes out the full set.
 */
#include "pelk_video_paly/store/effects/video_user_inherit_manager.h"

#include <utility>
#include <vector>

#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/store/effects/preferences_json.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/prefs/preferences.h"

namespace pelk {

namespace {
constexpr const char* kUserSelectOptionsKey = "user-select-options";
}

// Shared between the manager and its running coroutines, so that it lives as long as any of them
// needs it.
struct VideoUserInheritManager::State {
    // In the order keys were first seen: the stored text keeps that order.
    std::vector<std::pair<std::string, VideoUserInheritOptions>> entries;
    // Completed once the stored entries have been merged or the attempt has failed.
    toolkit::Completer<void> loaded;

    // The pointer refers into the vector and is good only until an entry is added.
    VideoUserInheritOptions* find(const std::string& key) {
        for (auto& [k, v] : entries) {
            if (k == key) return &v;
        }
        return nullptr;
    }
    void put(const std::string& key, VideoUserInheritOptions options) {
        // Overwriting in place keeps the key's position; only a new key goes to the end.
        if (auto* existing = find(key)) {
            *existing = std::move(options);
        } else {
            entries.emplace_back(key, std::move(options));
        }
    }
    toolkit::Json toJson() const {
        // Starts as an object so that no entries give {} rather than null.
        toolkit::Json out = toolkit::Json::object();
        for (const auto& [k, v] : entries) out[k] = v.toJson();
        return out;
    }
};

namespace {

// Stored entries fill only keys the window has not set itself: what the user chose
// in this window is newer than anything read from disk.
void mergeStoredInheritEntries(VideoUserInheritManager::State& state, const std::string& text) {
    const auto stored = toolkit::parseJson(text);
    if (!stored.is_object()) return;
    for (const auto& [key, value] : stored.items()) {
        // A malformed entry is skipped on its own, and the others are still merged.
        if (!value.is_object()) continue;
        auto options = VideoUserInheritOptions::fromJson(value);
        if (!state.find(key)) state.entries.emplace_back(key, std::move(options));
    }
}

toolkit::Task<void> loadInheritEntries(std::shared_ptr<VideoUserInheritManager::State> state) {
    try {
        auto prefs = co_await toolkit::Preferences::getInstance();
        const auto text = prefs->getString(kUserSelectOptionsKey);
        if (text && !text->empty()) mergeStoredInheritEntries(*state, *text);
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        toolkit::reportUncaught(std::current_exception());
    }
    // Also reached after a reported failure; without it each later read and save would wait
    // forever.
    state->loaded.complete();
}

void reportBadInheritTrack(const char* message, const std::string& key,
                           const std::optional<std::string>& resolution, toolkit::Json Monitor::*slot,
                           const UserInheritTrackInfo& track) {
    Monitor m;
    m.msg = message;
    m.code = BrelCode::userSelectOptions;
    m.c1 = key;
    m.c2 = resolution ? toolkit::Json(*resolution) : toolkit::Json(nullptr);
    // The slot is a pointer to a Monitor member: c3 for an audio track, c4 for a subtitle track.
    m.*slot = track.toString();
    Brel::success(m);
}

}  // namespace

VideoUserInheritManager::VideoUserInheritManager() : m_state(std::make_shared<State>()) {
    toolkit::detach(loadInheritEntries(m_state));
}

VideoUserInheritManager& VideoUserInheritManager::instance() {
    return toolkit::Singleton<VideoUserInheritManager>::instance();
}

toolkit::Task<std::optional<VideoUserInheritOptions>> VideoUserInheritManager::getUserSelectOptions(
    std::optional<std::string> key) {
    // The local copy keeps the state alive across the wait, even if the manager goes away
    // meanwhile.
    auto state = m_state;
    co_await state->loaded.future();
    if (!key) co_return std::nullopt;
    const auto* found = state->find(*key);
    if (!found) co_return std::nullopt;
    co_return VideoUserInheritOptions(*found);
}

toolkit::Task<void> VideoUserInheritManager::saveUserSelectOptions(
    std::string key, std::optional<UserInheritTrackInfo> audioTrack, std::optional<std::string> resolution,
    std::optional<UserInheritTrackInfo> subtitleTrack) {
    auto state = m_state;
    co_await state->loaded.future();

    VideoUserInheritOptions options;
    // Starts from the stored choices, so an argument left out keeps its old value: saving only a
    // resolution preserves both tracks.
    if (const auto* existing = state->find(key)) options = *existing;
    if (resolution) options.resolution = resolution;
    if (audioTrack) {
        if (audioTrack->isBadCase()) {
            reportBadInheritTrack("不支持继承音轨", key, resolution, &Monitor::c3, *audioTrack);
            // Gives up the entire save, resolution included. Nothing has changed yet, as options
            // is a local copy until put.
            co_return;
        }
        options.audioTrack = audioTrack;
    }
    if (subtitleTrack) {
        if (subtitleTrack->isBadCase()) {
            reportBadInheritTrack("不支持继承字幕", key, resolution, &Monitor::c4, *subtitleTrack);
            co_return;
        }
        options.subtitleTrack = subtitleTrack;
    }

    Monitor m;
    m.msg = "更新用户选项";
    m.code = BrelCode::userSelectOptions;
    m.c1 = key;
    m.c2 = resolution ? toolkit::Json(*resolution) : toolkit::Json(nullptr);
    m.c3 = trackText(audioTrack);
    m.c4 = trackText(subtitleTrack);
    Brel::success(m);

    // Stored before the next await, so a read during the wait already sees the new choice.
    state->put(key, std::move(options));
    auto prefs = co_await toolkit::Preferences::getInstance();
    // The text is built after the wait and so includes saves made meanwhile. The write is
    // detached: the caller resumes without knowing whether it has finished.
    toolkit::detach(setJSON(prefs, kUserSelectOptionsKey, state->toJson()));
}

}  // namespace pelk
