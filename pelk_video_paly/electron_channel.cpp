#include "pelk_video_paly/electron_channel.h"

#include <stdexcept>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/effects/playback_hooks.h"
#include "toolkit/core/singletons.h"

namespace pelk {

ElectronChannel& ElectronChannel::instance() {
    return toolkit::Singleton<ElectronChannel>::instance();
}

toolkit::Json ElectronChannel::launchArgsJson() {
    toolkit::Json map = toolkit::Json::object();
    for (const auto& [key, value] : args().map()) map[key] = value;
    return map;
}

void ElectronChannel::initArgs(const std::vector<std::string>& arguments) {
    args().parse(arguments);
    const toolkit::Json map = launchArgsJson();
    playbackHooks().launch(map);
    Config::setEnv(args().get("env"));
    m_mediaSource = MediaSource::fromMap(map);
}

bool ElectronChannel::isAudio() const {
    return args().get("action") == "audio";
}

std::optional<std::string> ElectronChannel::audioMode() const {
    return args().get("audioMode");
}

std::string ElectronChannel::appVersion() const {
    return *args().get("appVersion", "unknown");
}

std::optional<std::string> ElectronChannel::plexid() const {
    return args().get("plexid");
}

std::optional<std::string> ElectronChannel::uid() const {
    return args().get("uid");
}

std::string ElectronChannel::pr() const {
    return *args().get("pr", "trovpro");
}

std::string ElectronChannel::fr() const {
    return *args().get("fr", "pc");
}

std::optional<std::string> ElectronChannel::kestelPath() const {
    return args().get("kestelPath");
}

std::string ElectronChannel::kestelVersion() const {
    return *args().get("kestelVersion", "");
}

std::string ElectronChannel::appChannel() const {
    return *args().get("appChannel", "");
}

std::string ElectronChannel::subVersion() const {
    return *args().get("subVersion", "");
}

std::string ElectronChannel::flutterVersion() const {
    return *args().get("flutterVersion", "3.7.3.0-231208155851");
}

const MediaSource& ElectronChannel::mediaSource() const {
    if (!m_mediaSource)
        throw std::logic_error("the window's media record is read before the launch arguments built it");
    return *m_mediaSource;
}

}  // namespace pelk
