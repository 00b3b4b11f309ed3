/*
 * Turns a play request and the facts known at start into the player's argument list.
 * launchArguments takes the map from launchValues, which asks isLocalTarget whether to describe a
 * file or a cloud id, and writes each entry as one encoded argument. The map is ordered by key, so
 * the same input gives the same order.
 */
#include "shell/launch_args.h"

#include <QFileInfo>
#include <cstdio>

namespace shell {

std::string percentEncode(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // Plain char may be signed: without the cast, byte 0xC3 could be widened with its sign and
        // print as FFFFFFC3 instead of C3.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~' || byte == '/';
        if (unreserved) {
            out.push_back(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        }
    }
    return out;
}

bool isLocalTarget(const std::string& target) {
    // Anything with a slash counts as local even if no such file exists; a bare name does so only
    // if it exists, relative to the current folder.
    return target.find('/') != std::string::npos || QFileInfo::exists(QString::fromStdString(target));
}

std::map<std::string, std::string> launchValues(const PlayRequest& request, const LaunchContext& context) {
    std::map<std::string, std::string> values = {
        {"action", request.audio ? "audio" : "video"},
        {"audioMode", request.audioMode},
        {"env", request.env},
        {"uid", "100000001"},
        {"plexid", "pelk-shell-device-0001"},
        {"appVersion", "3.12.0"},
        {"subVersion", "3.12.0.1024"},
        {"appChannel", "linux_shell"},
        {"kestelVersion", "2.8.0"},
        {"flutterVersion", "3.7.3.0-231208155851"},
        {"pr", "trovpro"},
        {"fr", "pc"},
        {"userAgent", "Mozilla/5.0 (X11; Linux x86_64) PelkCloudDrive/3.12.0"},
        {"width", std::to_string(request.width)},
        {"height", std::to_string(request.height)},
        {"screenW", std::to_string(context.screenW)},
        {"screenH", std::to_string(context.screenH)},
        {"t0", std::to_string(context.t0Ms)},
        {"playerId", context.playerId},
        {"subType", request.audio ? "audio" : "video"},
        {"from", "shell"},
        {"source", "pelk_shell"},
        {"playAuto", "true"},
        {"position", "0"},
    };
    if (isLocalTarget(request.target)) {
        values["type"] = "local";
        values["filePath"] =
            QFileInfo(QString::fromStdString(request.target)).absoluteFilePath().toStdString();
    } else {
        values["type"] = "cloud";
        values["fid"] = request.target;
    }
    // Runs last so that an override wins over the built value of its key, type and filePath
    // included.
    for (const auto& [key, value] : request.overrides) values[key] = value;
    return values;
}

std::vector<std::string> launchArguments(const PlayRequest& request, const LaunchContext& context) {
    std::vector<std::string> arguments;
    for (const auto& [key, value] : launchValues(request, context)) {
        arguments.push_back("--" + key + "=" + percentEncode(value));
    }
    // Added after the map, so these two are neither encoded nor replaced by an override.
    arguments.push_back("--bridge=" + context.socketName);
    arguments.push_back("--engine=" + request.engine);
    return arguments;
}

}  // namespace shell
