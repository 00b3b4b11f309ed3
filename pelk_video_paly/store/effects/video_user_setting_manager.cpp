/*
 * Loads one user's settings in the background and shares a single mutable object among all
 * callers. The constructor starts the load, and setting() waits on its completer before handing
 * out the pointer. Callers change that object in place and call save(), which writes it and
 * notifies the observers. The coroutines hold the state through their own shared pointer, because
 * they may still be suspended when the manager is destroyed.
 */
#include "pelk_video_paly/store/effects/video_user_setting_manager.h"

#include <algorithm>
#include <vector>

#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/store/effects/preferences_json.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"
#include "toolkit/prefs/preferences.h"

namespace pelk {

// Shared by the manager and its running coroutines. The observers are plain pointers and are not
// owned.
struct VideoUserSettingManager::State {
    std::string key;
    toolkit::Completer<void> initDone;
    std::shared_ptr<VideoUserSetting> setting;
    std::vector<VideoUserSettingManagerObersver*> observers;
};

namespace {

// With nothing stored, the defaults are returned and also written. A stored value that is not a
// string or does not decode to a map gives the defaults too, but is left in the preferences
// unchanged.
toolkit::Task<VideoUserSetting> fetchUserSetting(std::string key) {
    auto prefs = co_await toolkit::Preferences::getInstance();
    const auto stored = prefs->get(key);
    if (!stored) {
        VideoUserSetting defaults;
        toolkit::detach(setJSON(prefs, key, defaults.toJson()));
        co_return defaults;
    }
    const auto decoded = stored->is_string() ? tryJSONDecode(stored->get<std::string>(), JsonKind::map)
                                             : std::optional<toolkit::Json>();
    if (!decoded) co_return VideoUserSetting();
    co_return VideoUserSetting::fromJson(*decoded);
}

// Takes the state by value so that the coroutine keeps it alive without the manager.
toolkit::Task<void> loadUserSetting(std::shared_ptr<VideoUserSettingManager::State> state) {
    try {
        auto loaded = co_await fetchUserSetting(state->key);
        // The setting must be in place before the completer fires, since waiters read it as soon
        // as they resume.
        state->setting = std::make_shared<VideoUserSetting>(loaded);
        state->initDone.complete();
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        state->initDone.complete();
        state->setting = std::make_shared<VideoUserSetting>();
        Brel::logError("userSetting init error : " + toolkit::describeException(std::current_exception()), "",
                       "userSetting");
    }
}

}  // namespace

VideoUserSettingManager::VideoUserSettingManager(std::optional<std::string> uid)
    : m_state(std::make_shared<State>()) {
    // Uid "42" gives "42-user-setting"; without a uid the key is "null-user-setting".
    m_state->key = uid.value_or("null") + "-user-setting";
    toolkit::detach(loadUserSetting(m_state));
}

VideoUserSettingManager::~VideoUserSettingManager() = default;

std::string VideoUserSettingManager::storageKey() const {
    return m_state->key;
}

toolkit::Task<std::shared_ptr<VideoUserSetting>> VideoUserSettingManager::setting() {
    auto state = m_state;
    co_await state->initDone.future();
    std::shared_ptr<VideoUserSetting> shared = state->setting;
    co_return shared;
}

// The write is detached, so observers are called without waiting for it and this task can finish
// before it does. An exception from an observer is logged here, and the observers after it are not
// called.
toolkit::Task<void> VideoUserSettingManager::save() {
    auto state = m_state;
    try {
        auto prefs = co_await toolkit::Preferences::getInstance();
        auto current = co_await setting();
        toolkit::detach(setJSON(prefs, state->key, current->toJson()));
        // Iterates over a copy, so an observer may add or remove registrations from its callback
        // without invalidating the loop.
        const auto observers = state->observers;
        for (auto* observer : observers) observer->onVideoUserSettingManagerSettingChange(*current);
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        const auto error = toolkit::describeException(std::current_exception());
        Brel::logError("userSetting save error : " + error, "", "userSetting");
        toolkit::detach(DovrConsole::error("save " + error));
    }
}

// Duplicates are not filtered: an observer added twice is called twice per save.
void VideoUserSettingManager::addObserver(VideoUserSettingManagerObersver* observer) {
    m_state->observers.push_back(observer);
}

// Drops every registration of this observer; an unknown pointer changes nothing.
void VideoUserSettingManager::removeObserver(VideoUserSettingManagerObersver* observer) {
    auto& list = m_state->observers;
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

}  // namespace pelk
