#pragma once

#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/json/json.h"
#include "toolkit/json/json_parse.h"

class QHttpMultiPart;

namespace pelk {

using toolkit::Json;

enum class RequestMethod { get, post, put, delete_, patch, head };
// Upper case, as the wire carries it.
std::string methodText(RequestMethod method);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Builds a multipart body when the request is sent (the parts may stream files).
using FormBuilder = std::function<QHttpMultiPart*()>;

// Reads a JSON reply's text within the limits, as toolkit::parseJson does (throwing
// toolkit::FormatError): a call whose reply has a reader of its own sets one.
using JsonReader = std::function<Json(std::string_view text, const toolkit::JsonLimits& limits)>;

// One request as the interceptors see and change it.
struct RequestOptions {
    RequestOptions() {}  // NOLINT: user-provided, see HttpReply
    std::string method = "GET";
    std::string baseUrl;
    std::string path;  // relative to baseUrl, or absolute
    std::vector<std::pair<std::string, std::string>> query;
    HeaderList headers;  // names compared without letter case
    std::optional<Json> data;
    FormBuilder form;
    Json extra = Json::object();
    std::int64_t connectTimeoutMs = 0;  // 0: none
    std::int64_t receiveTimeoutMs = 0;
    // The whole exchange, redirects included, however steadily the bytes come. 0: none.
    std::int64_t deadlineMs = 0;
    // The most body bytes read into memory (or into `saveTo`); a longer reply fails. 0: none.
    std::int64_t maxBodyBytes = 0;
    bool rawBody = false;          // keep the reply's bytes as they came (downloads)
    std::size_t maxJsonBytes = 0;  // a JSON reply's bound; 0: the usual one of toolkit::JsonLimits
    JsonReader readJson;           // none: toolkit::parseJson
    // A success's body goes into this file as it comes (replaced when the reply is
    // complete), never into memory; empty: the body is the reply's data.
    QString saveTo;

    QUrl uri() const;
    std::optional<std::string> header(const std::string& name) const;
    void setHeader(const std::string& name, std::string value);
    void removeHeader(const std::string& name);
    // The body as sent, for descriptions and records.
    std::string bodyText() const;
};

// Lower-case header names, each with all its values in order.
using ReplyHeaderMap = std::map<std::string, std::vector<std::string>>;

// Not an aggregate: g++ 12 can leave a default-initialised aggregate in a coroutine
// frame without its members built.
struct HttpReply {
    HttpReply() {}  // NOLINT: user-provided on purpose
    int statusCode = 0;
    std::string statusMessage;
    ReplyHeaderMap headers;
    // Decoded: a JSON reply as its value, anything else as a text.
    Json data;
    RequestOptions request;
    QUrl realUri;  // after any redirects

    std::vector<std::string> headerValues(const std::string& name) const;
};

enum class HttpErrorType {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badResponse,
    cancel,
    connectionError,
    unknown
};

// A failed request, with the reply when the server answered.
class HttpError : public std::runtime_error {
public:
    HttpError(HttpErrorType kind, RequestOptions failed, const std::string& message,
              std::optional<HttpReply> answer = std::nullopt, bool unreadable = false)
        : std::runtime_error(message),
          type(kind),
          request(std::move(failed)),
          reply(std::move(answer)),
          formatCause(unreadable) {}

    HttpErrorType type;
    RequestOptions request;
    std::optional<HttpReply> reply;
    bool formatCause;  // the reply could not be read (for example JSON that is not JSON)
};

bool headerNameEquals(const std::string& a, const std::string& b);

}  // namespace pelk
