#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/store/effects/playback_hooks.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/toolkit/window/recording_window_host.h"
#include "toolkit/core/platform.h"

namespace testenv {

// Writes down the window's calls into the playback control.
class RecordingPlaybackHooks : public pelk::PlaybackHooks {
public:
    std::vector<std::string> calls;
    void launch(const toolkit::Json&) override { calls.push_back("launch"); }
    void enterPlayerFullScreen(bool keepMode) override {
        calls.push_back(std::string("enterPlayerFullScreen ") + (keepMode ? "keep" : "plain"));
    }
    void exitPlayerFullScreen() override { calls.push_back("exitPlayerFullScreen"); }
    toolkit::Json bizArgs = toolkit::Json::object();
    toolkit::Json statBizArgs() override { return bizArgs; }
};

// The window's surroundings: launch arguments, a recorded native window attached to
// the window manager, recorded playback hooks and the desktop shell.
class WindowEnv {
public:
    static std::vector<std::string> videoLaunch();

    explicit WindowEnv(const std::vector<std::string>& launch = videoLaunch(),
                       toolkit::Platform platform = toolkit::Platform::windows, bool attach = true);
    ~WindowEnv();

    // Attaches the recorded window when the constructor did not.
    void attach();
    // The names of the broadcasts the window sent to the shell.
    std::vector<std::string> broadcasts();
    // Answers the user-information requests sent so far: a logged-in user "u1".
    void answerUserInfo();
    // The data of the requests sent for `event`.
    std::vector<toolkit::Json> requests(const std::string& event);

    RecordingWindowHost* host = nullptr;
    std::shared_ptr<RecordingPlaybackHooks> hooks = std::make_shared<RecordingPlaybackHooks>();
    FakeShell shell;

private:
    std::unique_ptr<RecordingWindowHost> m_pending;
};

}  // namespace testenv
