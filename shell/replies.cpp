/*
 * Holds a table of reply data and a table of error texts, both keyed by event, and builds the
 * answer to a request from them. The constructor fills in the defaults, merge and setData replace
 * data, and setError makes an event fail. An error takes precedence over data, so the order of
 * these calls decides which one the window gets.
 */
#include "shell/replies.h"

#include <stdexcept>

namespace shell {
namespace {

// A remote setting as the configuration service delivers it: the value of the first
// item of the first entry.
Json setting(Json value) {
    // For example, setting(180) gives [{"items": [{"value": 180}]}].
    return Json::array({Json{{"items", Json::array({Json{{"value", std::move(value)}}})}}});
}

Json defaultUserInfo() {
    Json remote = Json::object();
    remote["video_cache_clean"] = setting(true);
    remote["ai_subtitle_enable"] = setting("1");
    remote["ai_summary_enable"] = setting(1);
    remote["note_enable"] = setting("1");
    remote["progress_report_interval"] = setting(180);
    Json reply = Json::object();
    reply["userInfo"] = Json{{"nickname", "Shell User"}, {"avatar_uri", ""}, {"uid", "100000001"}};
    reply["memberInfo"] = Json{{"member_type", "SUPER_VIP"}, {"exp_at", 1893456000000}};
    reply["isLogin"] = true;
    reply["uid"] = "100000001";
    reply["abResUserMapData"] = std::move(remote);
    return reply;
}

}  // namespace

Replies::Replies(const std::string& appDataPath) {
    m_data["sys.getAppPath"] = Json{{"path", appDataPath}};
    // The desktop client joins its cookies with ";" alone; the window's parser takes
    // nothing else.
    m_data["sys.cookies"] = Json{{"str", "__pus=shell-session-token;__kp=shell-key;__uid=100000001"}};
    m_data["account.getUserInfo"] = defaultUserInfo();
}

void Replies::merge(const Json& table) {
    if (!table.is_object()) throw std::invalid_argument("a reply table is a JSON object of event -> data");
    // The whole table is checked before the first entry is stored, so a throw leaves the earlier
    // replies unchanged.
    for (const auto& [event, data] : table.items()) {
        if (!data.is_object())
            throw std::invalid_argument("the reply data of " + event + " is not an object");
    }
    for (const auto& [event, data] : table.items()) setData(event, data);
}

void Replies::setData(const std::string& event, Json data) {
    m_data[event] = std::move(data);
    // replyTo looks at errors first, so an old error would otherwise hide the new data.
    m_errors.erase(event);
}

void Replies::setError(const std::string& event, std::string errMsg) {
    m_errors[event] = std::move(errMsg);
}

Reply Replies::replyTo(const std::string& event) const {
    Reply reply;
    if (auto error = m_errors.find(event); error != m_errors.end()) {
        reply.errMsg = error->second;
        return reply;
    }
    reply.data = dataOf(event);
    return reply;
}

const Json& Replies::dataOf(const std::string& event) const {
    // Static because a reference to it is returned and must outlive the call.
    static const Json empty = Json::object();
    auto it = m_data.find(event);
    return it == m_data.end() ? empty : *it;
}

}  // namespace shell
