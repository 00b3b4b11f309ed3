#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/media_source.h"
#include "toolkit/async/task.h"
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

    // Asks the shell for its cookie text and applies it. Fails when the reply has no text
    // `str`; the stored text then stays.
    [[nodiscard]] static toolkit::Task<void> getCookies(bool init = false);
    // Keeps the text and hands it to the request service for the cloud API's address;
    // with `init`, the launch funnel's data step follows.
    void updateCookies(const std::string& text, bool init = false);
    // Asks the shell for the signed-in user's information and applies it: the shell's
    // statistics parameters, the remote configuration and the store's user slice, in
    // that order; a misshapen part stops it there.
    [[nodiscard]] static toolkit::Task<void> updateUserInfo();
    // The statistics parameters of a user-information reply for this window.
    toolkit::Json baseParams(const toolkit::Json& reply) const;
    const std::optional<toolkit::Json>& userInfoReply() const { return m_userInfoReply; }

    // The launch-argument map as a JSON object, for the readers of media keys.
    static toolkit::Json launchArgsJson();

private:
    std::optional<MediaSource> m_mediaSource;
    std::optional<toolkit::Json> m_userInfoReply;
};

inline ElectronChannel& electronChannel() {
    return ElectronChannel::instance();
}

}  // namespace pelk
