/*
 * Renders a request as a single curl command line, masking secrets in headers, body and address on
 * the way.
 */
#include "pelk_video_paly/apis/request_curl.h"

#include "toolkit/core/redact.h"

namespace pelk {

std::string curl(const HttpReply& reply) {
    const auto& request = reply.request;
    std::string out = "curl -i";
    if (request.method != "GET") out += " -X " + request.method;
    for (const auto& [name, value] : request.headers) {
        if (name == "Cookie") continue;
        // The skip above matches only the exact spelling "Cookie", so a header named "cookie" gets
        // as far as this check and is printed with its value masked.
        const bool secret = headerNameEquals(name, "cookie") || headerNameEquals(name, "authorization");
        out += " -H \"" + name + ": " +
               (secret ? std::string(toolkit::redactedMark) : toolkit::redact(value)) + "\"";
    }
    // Only JSON data is printed; a request that carries a form shows no body.
    if (request.data) {
        std::string body;
        for (const char c : toolkit::redact(request.data->dump())) {
            if (c == '"') body += '\\';
            body += c;
        }
        out += " -d \"" + body + "\"";
    }
    out += " \"" + toolkit::redact(request.uri().toString(QUrl::FullyEncoded).toStdString()) + "\"";
    return out;
}

}  // namespace pelk
