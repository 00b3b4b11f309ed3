/*
 * In-memory doubles for the three things playback talks to: remote configuration, the engine
 * adapter and the video manager. The engine keeps a textual log plus the structured arguments of
 * its data sources and options. The host writes to a log it is given by reference, so handing it
 * the engine's log puts both sides' calls in one sequence.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "pelk_video_paly/store/effects/kestel_engine.h"
#include "pelk_video_paly/store/effects/playback_host.h"
#include "pelk_video_paly/store/effects/remote_config.h"

namespace testenv {

// Remote configuration set key by key.
class MapRemoteConfig : public pelk::RemoteConfig {
public:
    std::map<std::string, toolkit::Json> values;
    toolkit::Json getValue(const std::string& key) const override {
        auto it = values.find(key);
        // An unset key reads as JSON null, and the lookup uses find because operator[] would
        // insert and cannot be used on a const map.
        return it == values.end() ? toolkit::Json(nullptr) : it->second;
    }
};

// The engine adapter's side: records each call in one log, in order.
class RecordingEngine : public pelk::KestelEngine {
public:
    // Holds the arguments a test inspects; the media source, the first flag, the number and the
    // last string of setDataSource are dropped.
    struct Source {
        std::string url;
        pelk::KestelOptions headers;
        pelk::KestelOptions options;
        bool isPosition = true;
    };
    std::vector<std::string> calls;
    std::vector<Source> sources;
    // Keeps the last value for a key, while the log above keeps each repeated setting.
    pelk::KestelOptions optionsSet;

    toolkit::Task<void> setDataSource(std::string url, pelk::MediaSource, pelk::KestelOptions headers,
                                      pelk::KestelOptions options, bool, bool isPosition, int,
                                      std::string) override {
        calls.push_back("setDataSource " + url);
        sources.push_back({url, std::move(headers), std::move(options), isPosition});
        co_return;
    }
    toolkit::Task<void> setOption(std::string key, std::string value) override {
        calls.push_back("setOption " + key + "=" + value);
        optionsSet[key] = value;
        co_return;
    }
    toolkit::Task<void> setGlobalOption(std::string key, std::string value) override {
        // Global options go to the log alone, so optionsSet holds just what came through
        // setOption.
        calls.push_back("setGlobalOption " + key + "=" + value);
        co_return;
    }
};

// The video manager's side, sharing the engine's call log.
class RecordingHost : public pelk::PlaybackHost {
public:
    // The log is borrowed, not copied: its owner must outlive this host.
    explicit RecordingHost(std::vector<std::string>& log) : m_log(log) {}
    pelk::MediaSource source;
    std::optional<std::string> key;
    toolkit::Json bizArgs = toolkit::Json::object();

    pelk::MediaSource& mediaSource() override { return source; }
    std::optional<std::string> userSelectOptionsKey() const override { return key; }
    toolkit::Json statBizArgs() const override { return bizArgs; }
    void handleRemoveSubtitle() override { m_log.push_back("removeSubtitle"); }
    toolkit::Task<void> resetVideoPlayerInfo(std::string fid) override {
        // Logs the request without running the production reset.
        m_log.push_back("reset " + fid);
        co_return;
    }

private:
    std::vector<std::string>& m_log;
};

}  // namespace testenv
