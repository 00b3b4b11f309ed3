#include "tests/pelk_video_paly/support/fake_shell.h"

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

void FakeShell::reply(const std::string& id, Json data, const std::string& errMsg) {
    Json message{{"id", id}, {"data", std::move(data)}};
    if (!errMsg.empty()) message["err_msg"] = errMsg;
    toolkit::detach(call("base_res", message.dump()));
    toolkit::drainPosted();
}

}  // namespace testenv
