#pragma once

#include <QByteArray>
#include <QUrlQuery>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fake_cloud {

// One request as the server read it off the wire.
struct HttpRequest {
    std::string method;  // upper case, as sent
    std::string path;
    QUrlQuery query;
    // Lower-case names, each with its values in the order they came.
    std::map<std::string, std::vector<std::string>> headers;
    QByteArray body;
    std::int64_t atMs = 0;  // the process clock when the request was complete

    // The first value of a header, or empty.
    std::string header(const std::string& lowerName) const;
    std::optional<std::string> queryValue(const std::string& key) const;
};

// What the server does with one request.
struct HttpAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // in order; names may repeat
    QByteArray body;
    std::int64_t delayMs = 0;  // on the process clock, before the answer is written
    bool drop = false;         // close the connection without answering
    // Close the connection after this many bytes of the body, its full length announced.
    std::optional<qsizetype> cutBodyAt;
    // A body that misbehaves instead of `body`, read up to the connection's close (no
    // length announced): a byte a second, nothing after the head, bytes without end, or
    // 50 MB and then the close.
    enum class Trickle { none, drip, stall, endless, huge };
    Trickle trickle = Trickle::none;

    static HttpAnswer json(const std::string& text, int status = 200);
    // A play reply while the file is transcoded: ask again after `tqGap` seconds (0: ready).
    static HttpAnswer transcoding(int tqGap);
    // Bodies a client must survive: an HTML page, JSON cut short (under a JSON type),
    // and JSON whose data and metadata are of the wrong kinds.
    static HttpAnswer notJson();
    static HttpAnswer truncated();
    static HttpAnswer wrongKinds();
    HttpAnswer& withHeader(std::string name, std::string value);
};

// Reads one request from the front of `buffer`; leaves the buffer alone and returns
// nothing while the request is incomplete. Throws std::runtime_error when the bytes
// cannot be a request (the connection is then closed).
std::optional<HttpRequest> takeRequest(QByteArray& buffer);

// The bytes of an HTTP/1.1 answer, with its length.
QByteArray encodeAnswer(const HttpAnswer& answer);

// The head of an answer whose body runs until the connection closes.
QByteArray encodeOpenEndedHead(const HttpAnswer& answer);

// The trickle named "drip", "stall", "endless" or "huge"; none for any other name.
std::optional<HttpAnswer::Trickle> trickleNamed(const std::string& name);

}  // namespace fake_cloud
