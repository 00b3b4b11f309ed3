#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <any>
#include <map>
#include <string>
#include <vector>

#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_toast.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/pelk_video_paly/support/custom_records.h"

namespace testenv {

// Every toast of the window, in order: playback's and the window's own.
class ToastLog : public pelk::PlaybackToast {
public:
    std::vector<std::string> shown;
    void toast(const std::string& text, pelk::PlaybackToastKind) override { shown.push_back(text); }
    void follow() {
        // Bound to the log's own lifetime: the toast may still change while the
        // environment winds down after the log is gone.
        QObject::connect(&pelk::Toast::instance(), &pelk::Toast::changed, &m_context, [this] {
            // A toast also changes when it starts to fade: log each one once.
            const auto& current = pelk::Toast::instance().current();
            if (!current || current->serial == m_lastSerial) return;
            m_lastSerial = current->serial;
            shown.push_back(current->text);
        });
    }

private:
    QObject m_context;
    std::uint64_t m_lastSerial = 0;
};

// A cloud video playing on the simulated engine with the fake cloud behind it, a
// cache directory of its own, and a record of what the window says about subtitles.
class SubtitleEnv {
public:
    MonitorRecords monitor;
    PlaybackBehaviourEnv env;
    QTemporaryDir cache;
    std::shared_ptr<ToastLog> toasts = std::make_shared<ToastLog>();
    std::vector<std::map<std::string, bool>> loadResults;

    SubtitleEnv() {
        pelk::appPath().cachePath = cache.path().toStdString();
        pelk::setPlaybackToast(toasts);
        toasts->follow();
        pelk::eventBus().on("onSubtitleLoadResult", [this](const std::any& result) {
            loadResults.push_back(std::any_cast<std::map<std::string, bool>>(result));
        });
    }
    ~SubtitleEnv() {
        pelk::setPlaybackToast(nullptr);
        // The last toast hides.
        clock().advance(pelk::Toast::kDefaultDuration);
    }

    // Starts the video and lets the requests its start makes end.
    void start(const std::string& fid = "drive_v1") {
        env.start(PlaybackBehaviourEnv::cloudSource(fid));
        settleCloudRequests();
        env.run(toolkit::delay(10));
    }
    QString cacheFolder() const { return cache.path() + "/cache_sbutitle"; }
    const pelk::VideoSubtitleState& slice() const { return pelk::store().state().videoSubtitleState; }

    // Real events carry the sockets until `done`; the fake clock moves only in small
    // steps while no request is on its way (a retry's wait).
    void until(const std::function<bool()>& done) {
        for (int round = 0; round < 300 && !done(); ++round) {
            detail::settleOnRealEvents([&] { return done() || !requestOnItsWay(); }, 10000);
            if (!done()) env.run(toolkit::delay(100));
        }
        ASSERT_TRUE(done());
    }
    static bool requestOnItsWay() {
        toolkit::drainPosted();
        return testenv::requestOnItsWay();
    }
    std::vector<std::string> engineOption(const std::string& key) const {
        std::vector<std::string> out;
        for (const auto& call : env.engine.callsOf("setOption"))
            if (call.arguments.value("key", "") == key) out.push_back(call.arguments.value("value", ""));
        return out;
    }
};

}  // namespace testenv
