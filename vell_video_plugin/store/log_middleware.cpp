/*
 * Keeps the running statistics of a playback and hands start, stop, click and performance records
 * to a VideoStatObserver. Once a video source is set, each StatAction gets a short-lived StatPass,
 * which picks a branch by event id and updates the store's StatInfo before the action goes on to
 * the reducers. That order matters for onDestroy, whose handler in player_actions.cpp clears the
 * numbers the stop record needs. Start records come from onInit, onError and onReplay, stop
 * records from onComplete or onDestroy.
 */
#include <QDebug>
#include <string>

#include "toolkit/time/clock.h"
#include "vell_video_plugin/core/kit_log.h"
#include "vell_video_plugin/core/number_text.h"
#include "vell_video_plugin/store/player_store.h"

namespace vell {

namespace {

// 24 * 60 * 60 * 1000 milliseconds. For a play time above this, stop() reports the video's length
// instead.
constexpr std::int64_t kOneDayMs = 86'400'000;

// The statistics of one StatAction, run against the store's current state.
class StatPass {
public:
    StatPass(PlayerStore& store, const StatAction& action)
        : m_store(store), m_action(action), m_data(action.videoStateEvent.data) {
        // The observer travels in the event itself, so an event without "statObserver" still
        // updates the statistics but sends no record.
        if (m_data)
            if (const auto* o = m_data->get<std::shared_ptr<VideoStatObserver>>("statObserver"))
                m_observer = *o;
    }

    // An id that matches no branch changes nothing. statInfo is dereferenced unchecked, relying on
    // the state starting with one and on InitAction ignoring a null one.
    void run() {
        const auto& id = m_action.videoStateEvent.eventId;
        auto& s = *m_store.mutableState().statInfo;
        const auto now = toolkit::Clock::nowMs();
        if (id == "onInit") {
            s.result = "1";
            s.code = "-2";
            start();
        } else if (id == "onError") {
            // The changed copy goes back into the store first, because start() reads the record
            // from there and must find this code and result.
            auto copy = s.copyWidth();
            copy.code = errorCode();
            copy.result = "0";
            replace(std::move(copy));
            start();
        } else if (id == "onStartLoading") {
            s.loadStartTime = now;
        } else if (id == "onProgressUpdate") {
            // Adds the clock time since the last tick. A mark of 0 means none is open, so the
            // first tick only sets it: ticks at 1000 and 1500 and a pause at 1700 give a play time
            // of 0, 500, then 700.
            if (s.lastProgressTime != 0) s.playTime += now - s.lastProgressTime;
            s.lastProgressTime = now;
            s.currentPos = m_data ? m_data->integer("position").value_or(0) : 0;
        } else if (id == "onPause") {
            qCDebug(lcKitStat) << "video-stat before pause" << s.playTime;
            if (s.lastProgressTime != 0) s.playTime += now - s.lastProgressTime;
            qCDebug(lcKitStat) << "video-stat after pause" << s.playTime;
            // Without this reset the first tick after the pause would count the whole pause as
            // play time.
            s.lastProgressTime = 0;
        } else if (id == "onComplete") {
            s.complete = "1";
            stop();
        } else if (id == "onDestroy") {
            // onComplete has already called stop(), so a completed playback is not reported a
            // second time.
            if (s.complete != "1") stop();
        } else if (id == "onLoop") {
            s.loop += 1;
        } else if (id == "onContinue") {
            scene(m_data ? m_data->text("scene") : std::nullopt);
        } else if (id == "onPanelClick") {
            StatRecord click{{"play_pos", std::to_string(s.currentPos)}};
            if (m_data) click.emplace_back("result", m_data->text("result").value_or(""));
            if (m_observer) m_observer->onClickStat(click);
        } else if (id == "onStat") {
            const auto* values = m_data ? m_data->json("values") : nullptr;
            if (values && values->is_object() && m_observer) m_observer->onPerformanceStat(*values);
        } else if (id == "onEnterFullScreen") {
            s.screen = "1";
        } else if (id == "onExitFullScreen") {
            s.screen = "2";
        } else if (id == "onReplay") {
            StatInfo fresh;
            fresh.loadStartTime = now;
            replace(std::move(fresh));
            // Taken again because replace() put a new object in the store, while s still refers to
            // the former one, which may be gone.
            auto& r = *m_store.mutableState().statInfo;
            r.result = "1";
            r.code = "-2";
            start();
        }
    }

private:
    // An extra code wins over the error's type. Without one, net gives 100, vps 101 and player
    // 199; -1 means the action carried no error info.
    std::string errorCode() const {
        const auto& e = m_action.errorInfo;
        if (e && e->extra) return std::to_string(*e->extra);
        if (!e) return "-1";
        switch (e->type) {
            case ErrorType::net:
                return "100";
            case ErrorType::vps:
                return "101";
            case ErrorType::player:
                break;
        }
        return "199";
    }

    void replace(StatInfo info) {
        m_store.mutableState().statInfo = std::make_shared<StatInfo>(std::move(info));
    }

    // Needs a video source in the state, which buildLogMiddleware() checks. Stores the completed
    // copy and then builds the record from it, so the record and the store agree.
    void start() {
        const auto& src = *m_store.state().videoSource;
        const auto& v = m_action.value;
        auto copy = m_store.state().statInfo->copyWidth();
        if (v && v->duration) copy.duration = inMilliseconds(*v->duration);
        copy.autoPlay = src.autoPlay.value_or(false) ? 1 : 0;
        // Widened before the multiplication so that the product is 64-bit; a start of 12 gives
        // 12000.
        copy.startPos = static_cast<std::int64_t>(src.start) * 1000;
        copy.width = v && v->size ? decimalText(v->size->width) : std::string();
        copy.height = v && v->size ? decimalText(v->size->height) : std::string();
        copy.screen = v && v->fullScreen ? "1" : "2";
        replace(copy);
        // Without a known start of loading the load time is unknown: reported as 0.
        const auto loadTime = copy.loadStartTime ? toolkit::Clock::nowMs() - *copy.loadStartTime : 0;
        const StatRecord record{
            {"result", copy.result.value_or("0")},
            {"auto", std::to_string(copy.autoPlay)},
            {"play_pos", std::to_string(copy.startPos)},
            {"code", copy.code.value_or("-1")},
            {"load_time", std::to_string(loadTime)},
            {"video_dur", copy.duration ? std::to_string(*copy.duration) : ""},
            {"video_width", *copy.width},
            {"video_height", *copy.height},
            {"scr", *copy.screen},
        };
        if (m_observer) m_observer->onStartStat(record);
    }

    // Sends nothing unless both the stored record and the action's value have a duration.
    void stop() {
        auto& s = *m_store.mutableState().statInfo;
        const auto& v = m_action.value;
        if (!s.duration || !v || !v->duration) return;
        StatRecord record{
            {"auto", std::to_string(s.autoPlay)},
            {"play_pos", std::to_string(s.currentPos)},
            {"video_dur", std::to_string(*s.duration)},
            {"play_tm", std::to_string(s.playTime <= kOneDayMs ? s.playTime : *s.duration)},
            {"loop", std::to_string(s.loop)},
            {"list_play_tm", "0"},
            {"start_time", s.loadStartTime ? std::to_string(*s.loadStartTime) : ""},
            {"complete", s.complete.value_or("0")},
        };
        closeScene(s, true);
        record.emplace_back("video_width", s.width.value_or(""));
        record.emplace_back("video_height", s.height.value_or(""));
        record.emplace_back("scr", s.screen.value_or(""));
        // "0" for a completed playback, "2" if result is still the "1" set by onInit or onReplay,
        // and "1" otherwise, as after onError.
        record.emplace_back("result", s.complete == "1" ? "0" : s.result == "1" ? "2" : "1");
        if (m_observer) m_observer->onStopStat(record);
    }

    // Books the play time since the last scene change on the current scene. With "default" closed
    // at 3000 and scene "a" closed at 5000, the map holds default: 3000 and a: 2000.
    static void closeScene(StatInfo& s, bool log) {
        auto& slot = s.playTimeSceneMap[s.currentScene];
        slot = s.lastPlayTime ? slot + s.playTime - *s.lastPlayTime : s.playTime;
        if (log) qCDebug(lcKitStat) << "continue" << sceneText(s).c_str();
    }

    static std::string sceneText(const StatInfo& s) {
        std::string text = "{";
        for (const auto& [k, v] : s.playTimeSceneMap)
            text += (text.size() > 1 ? ", " : "") + k + ": " + std::to_string(v);
        return text + "}";
    }

    void scene(const std::optional<std::string>& name) {
        auto& s = *m_store.mutableState().statInfo;
        qCDebug(lcKitStat) << "continue _handleContinue" << name.value_or("").c_str();
        if (name && *name != s.currentScene) {
            // Must run before currentScene and lastPlayTime change, or the elapsed time would land
            // on the new scene.
            closeScene(s, false);
            s.currentScene = *name;
            s.lastPlayTime = s.playTime;
        }
        qCDebug(lcKitStat) << "continue _handleContinu" << sceneText(s).c_str();
    }

    PlayerStore& m_store;
    const StatAction& m_action;
    // A reference into the action, so a pass must not outlive the middleware call that made it.
    const std::optional<EventData>& m_data;
    std::shared_ptr<VideoStatObserver> m_observer;
};

}  // namespace

toolkit::Middleware<PlayerStoreState> buildLogMiddleware() {
    return [](PlayerStore& store, const toolkit::ActionRef& action, toolkit::NextDispatcher next) {
        // start() dereferences videoSource, so events that arrive before InitAction has set one
        // are passed on uncounted.
        if (const auto* stat = action.as<StatAction>(); stat && store.state().videoSource)
            StatPass(store, *stat).run();
        next(action);
    };
}

}  // namespace vell
