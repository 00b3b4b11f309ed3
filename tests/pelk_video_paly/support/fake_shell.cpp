/*
 * Plays the platform end of the "node2dart" channel. Incoming calls are parsed and appended to one
 * log, which the queries read after running posted work. Answers go back over the same channel as
 * base_res messages, matched to their request by id.
 */
#include "tests/pelk_video_paly/support/fake_shell.h"

#include <algorithm>

#include "toolkit/async/event_loop.h"

namespace testenv {

using toolkit::Json;

FakeShell::FakeShell() : m_channel("node2dart", toolkit::ChannelSide::platform) {
    m_channel.setMethodCallHandler([this](toolkit::MethodCall call) -> toolkit::Task<Json> {
        m_sent.push_back({call.method, Json::parse(call.arguments.get<std::string>())});
        co_return Json();
    });
}

FakeShell::~FakeShell() {
    // The handler captures this, so it is taken out before the members it writes to go away.
    m_channel.setMethodCallHandler({});
}

const std::vector<FakeShell::Sent>& FakeShell::sent() {
    toolkit::drainPosted();
    return m_sent;
}

std::vector<Json> FakeShell::requests(const std::string& event) {
    std::vector<Json> out;
    for (const auto& s : sent()) {
        if (s.method == "base_req" && s.message.value("event", "") == event) out.push_back(s.message);
    }
    return out;
}

toolkit::Task<Json> FakeShell::call(const std::string& method, Json argument) {
    return m_channel.invokeMethod(method, std::move(argument));
}

// The loop condition calls sent(), which runs posted work on each pass, so requests caused by a
// reply extend the loop.
void FakeShell::answerAll() {
    // By index and by copy: a reply runs the window, which may send more meanwhile.
    for (std::size_t i = 0; i < sent().size(); ++i) {
        if (m_sent[i].method != "base_req") continue;
        const auto id = m_sent[i].message.value("id", "");
        if (std::find(m_answered.begin(), m_answered.end(), id) != m_answered.end()) continue;
        const auto answer = m_answers.find(m_sent[i].message.value("event", ""));
        reply(id, answer != m_answers.end() ? answer->second : Json::object());
    }
}

void FakeShell::setAnswer(const std::string& event, Json data) {
    m_answers[event] = std::move(data);
}

void FakeShell::reply(const std::string& id, Json data, const std::string& errMsg) {
    // Noted for direct replies too, so a later answerAll does not answer the same id again.
    m_answered.push_back(id);
    Json message{{"id", id}, {"data", std::move(data)}};
    if (!errMsg.empty()) message["err_msg"] = errMsg;
    toolkit::detach(call("base_res", message.dump()));
    toolkit::drainPosted();
}

}  // namespace testenv
