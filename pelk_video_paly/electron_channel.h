#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/media_source.h"
#include "toolkit/json/json.h"

namespace pelk {

// The window's view of what the shell supplies: typed getters over the launch
// arguments, the window's own media record and the shell's cookie text.
class ElectronChannel {
public:
    static ElectronChannel& instance();

    // Parses the launch arguments, launches the video manager, selects the environment
    // and builds the window's media record, in this order; the first failure stops it.
    void initArgs(const std::vector<std::string>& arguments);

    bool isAudio() const;
    bool isVideo() const { return !isAudio(); }
    std::optional<std::string> audioMode() const;
    std::string appVersion() const;
    std::optional<std::string> plexid() const;
    std::optional<std::string> uid() const;
    std::string pr() const;
    std::string fr() const;
    std::optional<std::string> kestelPath() const;
    std::string kestelVersion() const;
    std::string appChannel() const;
    std::string subVersion() const;
    std::string flutterVersion() const;

    // Throws std::logic_error before initArgs has built it.
    const MediaSource& mediaSource() const;
    bool hasMediaSource() const { return m_mediaSource.has_value(); }

    // The cookie text last received from the shell.
    std::string cookies;

    // The launch-argument map as a JSON object, for the readers of media keys.
    static toolkit::Json launchArgsJson();

private:
    std::optional<MediaSource> m_mediaSource;
};

inline ElectronChannel& electronChannel() {
    return ElectronChannel::instance();
}

}  // namespace pelk
