/*
 * Wraps the AI routes' replies in the service's JSON envelope and reads their requests leniently,
 * with a bad body or member turning into an empty value instead of an error.
 */
#include "fake_cloud/ai_service_json.h"

#include "toolkit/json/json_parse.h"

namespace fake_cloud {

using toolkit::Json;

HttpAnswer aiReply(const Json& data) {
    return HttpAnswer::json(Json{{"code", 0}, {"msg", "ok"}, {"data", data}}.dump());
}

HttpAnswer aiRefusal(int code, const std::string& msg, int status) {
    return HttpAnswer::json(Json{{"code", code}, {"msg", msg}}.dump(), status);
}

Json aiBodyOf(const HttpRequest& request) {
    auto body = toolkit::tryParseJson(std::string_view(request.body.constData(), request.body.size()));
    return body && body->is_object() ? *body : Json::object();
}

std::string aiTextAt(const Json& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The leading-dot test also refuses "..", so a name can't climb out of its folder.
bool isPlainFixtureName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.front() != '.';
}

}  // namespace fake_cloud
