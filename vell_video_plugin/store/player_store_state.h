#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vell_video_plugin/model/video_player_value.h"
#include "vell_video_plugin/model/video_source.h"

namespace vell {

enum class PlayerState {
    initialized = 1,
    asyncPreparing = 2,
    started = 4,
    paused = 5,
    completed = 6,
    error = 8,
    end = 9
};
const char* playerStateName(PlayerState state);

enum class ShellState { Init = 0, Video = 1 };

enum class ErrorType { net = 0, player = 1, vps = 2 };

struct ErrorInfo {
    ErrorType type = ErrorType::net;
    std::optional<std::int64_t> extra;
    bool operator==(const ErrorInfo&) const = default;
};

// The running statistics of one playback. The log middleware changes it in place;
// state copies share it.
struct StatInfo {
    std::optional<std::int64_t> duration;
    std::int64_t startPos = 0;
    std::int64_t playTime = 0;
    int loop = 1;
    int autoPlay = 0;  // "auto" in the records
    std::optional<std::string> result;
    std::optional<std::string> code;
    std::int64_t lastProgressTime = 0;
    std::int64_t currentPos = 0;
    std::optional<std::int64_t> loadStartTime;
    std::optional<std::string> complete;
    std::string currentScene = "default";
    std::optional<std::int64_t> lastPlayTime;
    std::map<std::string, std::int64_t> playTimeSceneMap;
    std::optional<std::string> screen;
    std::optional<std::string> width;
    std::optional<std::string> height;

    // A copy to change; the position starts over in it.
    StatInfo copyWidth() const {
        StatInfo copy = *this;
        copy.currentPos = 0;
        return copy;
    }
};

// A statistics record: keys in the order they are written.
using StatRecord = std::vector<std::pair<std::string, std::string>>;

// Where the records of a playback go; nothing in the app provides one.
class VideoStatObserver {
public:
    virtual ~VideoStatObserver() = default;
    virtual void onStartStat(const StatRecord&) {}
    virtual void onStopStat(const StatRecord&) {}
    virtual void onClickStat(const StatRecord&) {}
    virtual void onPerformanceStat(const toolkit::Json&) {}
};

struct PlayerStoreState {
    std::optional<VideoSource> videoSource;
    std::optional<PlayerState> playerState;
    std::optional<ErrorInfo> errorInfo;
    std::shared_ptr<StatInfo> statInfo = std::make_shared<StatInfo>();
    ShellState shellState = ShellState::Init;
    std::optional<VideoPlayerValue> playerValue;

    PlayerStoreState clone() const { return *this; }
};

}  // namespace vell
