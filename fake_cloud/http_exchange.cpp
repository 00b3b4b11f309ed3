/*
 * Turns raw connection bytes into requests and answers back into bytes, without touching a socket.
 * The caller appends what it receives to a buffer and calls takeRequest, which either removes one
 * whole request, asks for more by returning nothing, or throws. Answers come from the HttpAnswer
 * factories and are written by encodeAnswer, or by encodeOpenEndedHead when the body has no
 * announced length. Delays, drops, cuts and trickles are only carried in HttpAnswer; the encoders
 * do not act on them.
 */
#include "fake_cloud/http_exchange.h"

#include <QUrl>
#include <stdexcept>

namespace fake_cloud {

namespace {

// Large enough for any fixture or upload a test sends; a bound so that a broken
// client cannot make the server buffer without end.
constexpr qsizetype kMaxRequestBytes = 64 * 1024 * 1024;

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        case 504:
            return "Gateway Timeout";
        default:
            return "Status";
    }
}

}  // namespace

std::string HttpRequest::header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() || it->second.empty() ? std::string() : it->second.front();
}

// An item that is present but empty gives an empty string, not nullopt, so callers can tell "?a="
// from no "a" at all. Since takeRequest has rewritten a bare "+", "a+b" reads as "a b" while
// "a%2Bb" reads as "a+b".
std::optional<std::string> HttpRequest::queryValue(const std::string& key) const {
    const auto name = QString::fromStdString(key);
    if (!query.hasQueryItem(name)) return std::nullopt;
    return query.queryItemValue(name, QUrl::FullyDecoded).toStdString();
}

HttpAnswer HttpAnswer::json(const std::string& text, int status) {
    HttpAnswer answer;
    answer.status = status;
    answer.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    answer.body = QByteArray::fromStdString(text);
    return answer;
}

HttpAnswer HttpAnswer::transcoding(int tqGap) {
    return json(R"({"status":200,"code":0,"data":{"file_name":"a.mp4"},"metadata":{"tq_gap":)" +
                std::to_string(tqGap) + "}}");
}

HttpAnswer HttpAnswer::notJson() {
    HttpAnswer answer;
    answer.headers.emplace_back("Content-Type", "text/html");
    answer.body = "<html>oops</html>";
    return answer;
}

HttpAnswer HttpAnswer::truncated() {
    return json(R"({"status":200,"code":0,"data":{"fid")");
}

HttpAnswer HttpAnswer::wrongKinds() {
    return json(R"({"status":200,"code":0,"data":[1,2],"metadata":"x"})");
}

// Appends without replacing, so a repeated name is sent as separate lines; the returned reference
// allows chaining.
HttpAnswer& HttpAnswer::withHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

// The buffer is changed in one place, after the last check, so an incomplete request is parsed
// again from its start on the next call. atMs is left at 0 for the caller to set.
std::optional<HttpRequest> takeRequest(QByteArray& buffer) {
    const auto headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffer.size() > kMaxRequestBytes) throw std::runtime_error("request head too long");
        return std::nullopt;
    }
    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() takes off.
    const auto lines = buffer.left(headEnd).split('\n');
    const auto requestLine = lines.front().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        throw std::runtime_error("not an HTTP/1.x request line");

    HttpRequest request;
    request.method = requestLine[0].toStdString();
    const QUrl target(QString::fromLatin1(requestLine[1]));
    request.path = target.path().toStdString();
    // Form-decoded, as the real servers read it: a bare "+" is a space.
    request.query = QUrlQuery(target.query(QUrl::FullyEncoded).replace('+', "%20"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto line = lines[i].trimmed();
        const auto colon = line.indexOf(':');
        // Refuses both a line without a colon (-1) and one with an empty name (0). Later colons
        // stay in the value.
        if (colon <= 0) throw std::runtime_error("malformed header line");
        request.headers[line.left(colon).trimmed().toLower().toStdString()].push_back(
            line.mid(colon + 1).trimmed().toStdString());
    }
    // Content-Length is the one way a body's end is found here, so a chunked body would be misread
    // as the next request.
    if (!request.header("transfer-encoding").empty()) throw std::runtime_error("chunked bodies are not read");
    qsizetype length = 0;
    if (const auto text = request.header("content-length"); !text.empty()) {
        bool ok = false;
        length = QByteArray::fromStdString(text).toLongLong(&ok);
        // Checked before waiting for the body, so an oversized announcement fails at once instead
        // of filling the buffer.
        if (!ok || length < 0 || length > kMaxRequestBytes) throw std::runtime_error("bad content length");
    }
    const auto bodyStart = headEnd + 4;
    if (buffer.size() - bodyStart < length) return std::nullopt;
    request.body = buffer.mid(bodyStart, length);
    // With the blank line at byte 40 and a length of 5, the body starts at 44 and 49 bytes go.
    // Anything after them belongs to the next request and stays.
    buffer.remove(0, bodyStart + length);
    return request;
}

QByteArray encodeAnswer(const HttpAnswer& answer) {
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(answer.status) + " " + reasonPhrase(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers)
        out += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
    // Taken from the body itself, so a Content-Length among the answer's own headers would be sent
    // twice.
    out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    out += answer.body;
    return out;
}

QByteArray encodeOpenEndedHead(const HttpAnswer& answer) {
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(answer.status) + " " + reasonPhrase(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers)
        out += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
    // With no length given, the close is what tells the client that the body has ended.
    out += "Connection: close\r\n\r\n";
    return out;
}

// Matching is case-sensitive, and "none" is not a name it accepts.
std::optional<HttpAnswer::Trickle> trickleNamed(const std::string& name) {
    using Trickle = HttpAnswer::Trickle;
    static const std::pair<const char*, Trickle> names[] = {{"drip", Trickle::drip},
                                                            {"stall", Trickle::stall},
                                                            {"endless", Trickle::endless},
                                                            {"huge", Trickle::huge}};
    for (const auto& [text, trickle] : names)
        if (name == text) return trickle;
    return std::nullopt;
}

}  // namespace fake_cloud
