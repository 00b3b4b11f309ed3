/*
 * Sets up the surroundings of a window test and takes them down again. The constructor fixes the
 * platform, arguments and hooks, then gives the recorded host to the window manager, at once or
 * when the test calls attach. The queries filter the fake shell's log.
 */
#include "tests/pelk_video_paly/support/window_env.h"

#include "pelk_video_paly/args.h"
#include "toolkit/window/window_manager.h"

namespace testenv {

std::vector<std::string> WindowEnv::videoLaunch() {
    return {"action=video", "width=1000", "height=600", "screenW=1440", "screenH=900"};
}

WindowEnv::WindowEnv(const std::vector<std::string>& launch, toolkit::Platform platform, bool attachNow) {
    toolkit::setPlatformForTesting(platform);
    pelk::args().parse(launch);
    pelk::setPlaybackHooks(hooks);
    m_pending = std::make_unique<RecordingWindowHost>();
    // The raw pointer is taken while m_pending still owns the host, because attach moves the
    // ownership away.
    host = m_pending.get();
    host->screen = QRect(0, 0, 1440, 860);
    if (attachNow) attach();
}

WindowEnv::~WindowEnv() {
    // Open requests are answered first, while the test's hooks and platform are still in place.
    shell.answerAll();
    pelk::setPlaybackHooks(nullptr);
    toolkit::setPlatformForTesting(std::nullopt);
}

void WindowEnv::attach() {
    toolkit::windowManager().attach(std::move(m_pending));
}

std::vector<std::string> WindowEnv::broadcasts() {
    std::vector<std::string> names;
    for (const auto& s : shell.sent()) {
        if (s.method == "base_broadcast") names.push_back(s.message["event"].get<std::string>());
    }
    return names;
}

void WindowEnv::answerUserInfo() {
    // Goes through a copy of the log, so replies may cause new requests; ids answered earlier are
    // not skipped.
    for (const auto& r : shell.requests("account.getUserInfo")) {
        shell.reply(r["id"].get<std::string>(), {{"userInfo", toolkit::Json::object()},
                                                 {"memberInfo", toolkit::Json::object()},
                                                 {"isLogin", true},
                                                 {"uid", "u1"},
                                                 {"abResUserMapData", toolkit::Json::object()}});
    }
}

std::vector<toolkit::Json> WindowEnv::requests(const std::string& event) {
    std::vector<toolkit::Json> data;
    for (const auto& r : shell.requests(event)) data.push_back(r["data"]);
    return data;
}

}  // namespace testenv
