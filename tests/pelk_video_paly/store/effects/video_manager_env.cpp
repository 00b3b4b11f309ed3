/*
 * Runs the video manager to completion without a real shell, cloud or engine. Running a task
 * alternates between moving the cloud and answering the shell, since a load may wait on either,
 * and then gives the engine time to act on what it was asked. Answered request ids are remembered,
 * as the shell's list is gone through again on each pass. The trail functions reduce the recorded
 * traffic to short texts that tests can compare in order.
 */
#include "tests/pelk_video_paly/store/effects/video_manager_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <cstdint>

#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/window/window_manager.h"

using toolkit::Json;

namespace testenv {

VideoManagerEnv::VideoManagerEnv() {
    cloud.installFixtures();
    engine.setMedia({.durationMs = 3000});
    auto host = std::make_unique<RecordingWindowHost>();
    // The raw pointer is taken before ownership moves to the window manager; this environment does
    // not delete the host.
    window = host.get();
    toolkit::windowManager().attach(std::move(host));
}

VideoManagerEnv::~VideoManagerEnv() {
    if (pelk::kestelController().playerController) {
        // The outcome is held in a local while the posted work and one second of fake time let the
        // destruction proceed.
        auto end = probe::observe(pelk::kestelController().destroy());
        toolkit::drainPosted();
        clock().advance(1000);
    }
    // Replies to the requests still open, so that work waiting on the shell does not outlast the
    // test.
    shell.answerAll();
}

Json VideoManagerEnv::cloudArgs(const std::string& fid) {
    return Json{{"playerId", "p1"}, {"type", "cloud"}, {"subType", "video"},
                {"from", "list"},   {"fid", fid},      {"uid", "u1"}};
}

void VideoManagerEnv::launch(const Json& args) {
    pelk::videoManager().launch(args);
}

bool VideoManagerEnv::shellRequestPending() {
    const auto cookies = shell.requests("sys.cookies");
    // Only requests within the limit count as pending. One that is held back on purpose must not,
    // or the runner would keep stopping for an answer that never comes.
    for (std::size_t i = 0; i < cookies.size() && i < answeredCookieRequests; ++i)
        if (!m_answered.count(cookies[i].value("id", ""))) return true;
    for (const auto& r : shell.requests("account.getUserInfo"))
        if (!m_answered.count(r.value("id", ""))) return true;
    return false;
}

void VideoManagerEnv::answerShell() {
    const auto cookies = shell.requests("sys.cookies");
    // The limit goes by order of arrival: with a limit of 1, the first cookie request is answered
    // and the second keeps waiting.
    for (std::size_t i = 0; i < cookies.size() && i < answeredCookieRequests; ++i) {
        const auto id = cookies[i].value("id", "");
        // The insertion succeeds just once per id, so a request seen on an earlier pass gets no
        // second reply.
        if (m_answered.insert(id).second) shell.reply(id, Json{{"str", cookieText}});
    }
    for (const auto& r : shell.requests("account.getUserInfo")) {
        const auto id = r.value("id", "");
        if (m_answered.insert(id).second)
            shell.reply(id, Json{{"userInfo", Json::object()},
                                 {"memberInfo", Json::object()},
                                 {"isLogin", true},
                                 {"uid", "u1"},
                                 {"abResUserMapData", Json::object()}});
    }
}

void VideoManagerEnv::run(toolkit::Task<void> task) {
    // Lets the cloud loop notice that the task is held up by the shell rather than by the network.
    const auto pending = [this] { return shellRequestPending(); };
    auto outcome = runOnCloud(std::move(task), pending);
    // An unfinished outcome means the shell's turn has come; answering it first gives the
    // continued run something to go on with.
    while (!outcome->done) {
        answerShell();
        continueOnCloud(outcome, pending);
    }
    // A failure inside the task surfaces in the test that ran it, and the engine is not settled in
    // that case.
    if (outcome->error) std::rethrow_exception(outcome->error);
    settleEngine();
}

void VideoManagerEnv::runUntil(const std::function<bool()>& done) {
    // Ten seconds of real time, not of the fake clock. Running out ends the loop silently, so the
    // caller has to check its condition afterwards.
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        answerShell();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The fake clock moves here only when something waits on it.
        if (waitingOnClock()) advanceToNextWaitBeforeRequestTimeouts();
        settleEngine();
    }
}

void VideoManagerEnv::settleEngine() {
    // Five rounds of at most 100 ms, so up to half a second of fake time. Posted work is drained
    // on both sides of the Qt events because handling them can post more.
    for (int i = 0; i < 5; ++i) {
        toolkit::drainPosted();
        QCoreApplication::processEvents();
        toolkit::drainPosted();
        // The step shrinks to the room left before a request would time out: with 40 ms left the
        // clock moves 40, not 100.
        clock().advance(std::min<std::int64_t>(100, clockRoomBeforeRequestTimeout()));
    }
}

std::vector<std::string> VideoManagerEnv::shellTrail() {
    std::vector<std::string> out;
    for (const auto& s : shell.sent()) {
        const std::string event = s.message.value("event", "");
        // A message without data gets a null value here, which the object check below turns away
        // once the event name has been considered.
        const auto& data = s.message.contains("data") ? s.message["data"] : Json();
        if (event == "sys.cookies") out.push_back(event);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (event.rfind("player.", 0) == 0) out.push_back(event);
        if (!data.is_object()) continue;
        if (data.value("eventId", "") == "12002") out.push_back("12002 " + data.value("arg1", ""));
        if (event == "fact.event" && data.value("arg1", "") == "play_success") out.push_back("play_success");
    }
    return out;
}

std::vector<Json> VideoManagerEnv::playerEvents() {
    std::vector<Json> out;
    for (const auto& s : shell.sent()) {
        if (s.message.value("event", "").rfind("player.", 0) == 0) out.push_back(s.message);
    }
    return out;
}

std::string VideoManagerEnv::baseParam(const std::string& key) {
    std::string value;
    for (const auto& s : shell.sent()) {
        if (s.message.value("event", "") != "fact.baseParams") continue;
        // The parameters sit one level deeper than the message's own data.
        const auto& params = s.message["data"]["data"];
        // A later message overwrites the value, so the last one wins; a parameter never sent gives
        // an empty text.
        if (params.contains(key)) value = params[key].get<std::string>();
    }
    return value;
}

std::vector<std::string> VideoManagerEnv::cloudTrail() const {
    std::vector<std::string> out;
    for (const auto& r : cloud.server.requests()) {
        if (r.path == "/1/clouddrive/file/info") {
            // Prefers the list parameter, then the single one, then "?", so a request with neither
            // still appears in the trail.
            out.push_back("info " + r.queryValue("fids").value_or(r.queryValue("fid").value_or("?")));
        } else if (r.path == "/1/clouddrive/file/v2/play") {
            out.push_back("play");
        } else if (r.path.rfind("/media/", 0) != 0) {
            // Media downloads are left out, and other paths appear unshortened, so an unexpected
            // request shows up in a comparison.
            out.push_back(r.path);
        }
    }
    return out;
}

}  // namespace testenv
