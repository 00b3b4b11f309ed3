#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json.h"

namespace testenv {

// The desktop shell's end of the bridge channel: records what the window sends and
// can send requests, replies and broadcasts back.
class FakeShell {
public:
    struct Sent {
        std::string method;
        toolkit::Json message;
    };

    FakeShell();
    ~FakeShell();

    // Everything the window sent so far, after running posted work.
    const std::vector<Sent>& sent();
    // The requests (base_req) the window sent for `event`.
    std::vector<toolkit::Json> requests(const std::string& event);

    // Calls the window with a method and a JSON text (or any raw argument).
    toolkit::Task<toolkit::Json> call(const std::string& method, toolkit::Json argument);
    void reply(const std::string& id, toolkit::Json data, const std::string& errMsg = "");
    // Answers every request not answered yet with the data set for its event, else
    // with empty data, as the real shell acknowledges calls whose answer carries
    // nothing. Requests sent while answering are answered too.
    void answerAll();
    // The data answerAll gives requests for `event`.
    void setAnswer(const std::string& event, toolkit::Json data);

private:
    toolkit::MethodChannel m_channel;
    std::vector<Sent> m_sent;
    std::vector<std::string> m_answered;
    std::map<std::string, toolkit::Json> m_answers;
};

}  // namespace testenv
