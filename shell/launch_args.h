#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// What `pelk_shell play` was asked to open, and how.
struct PlayRequest {
    // A local file path, or a cloud file id.
    std::string target;
    bool audio = false;
    std::string audioMode = "normal";
    std::string env = "daily";
    std::string engine = "sim";
    int width = 1280;
    int height = 800;
    // Launch arguments given by hand: they replace the built ones of the same key, or
    // come in addition.
    std::map<std::string, std::string> overrides;
};

// What the shell knows only when it starts the window.
struct LaunchContext {
    std::string socketName;
    std::string playerId;
    int screenW = 0;
    int screenH = 0;
    long long t0Ms = 0;
};

// Percent-encodes a value for the launch arguments: everything but unreserved URL
// characters, so a space is %20, "=" is %3D and "+" is %2B (the window keeps a
// plain "+" as it is).
std::string percentEncode(std::string_view value);

// Whether the target names a file on this machine rather than a cloud file id.
bool isLocalTarget(const std::string& target);

// The launch-argument map for one window: versions, ids, sizes, start time,
// environment and the media keys of the target.
std::map<std::string, std::string> launchValues(const PlayRequest& request, const LaunchContext& context);

// The argument texts handed to the player: "--key=value" with the value encoded, then
// the runner's own options.
std::vector<std::string> launchArguments(const PlayRequest& request, const LaunchContext& context);

}  // namespace shell
