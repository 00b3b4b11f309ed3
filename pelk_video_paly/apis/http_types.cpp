/*
 * Turns request fields into the address and body text, and looks up headers on both sides. Request
 * headers are an ordered list searched without regard to letter case; reply headers are a map with
 * lower-case keys, so each has its own lookup. Address and body text are worked out afresh at each
 * call, so earlier changes to the fields count.
 */
#include "pelk_video_paly/apis/http_types.h"

#include <algorithm>
#include <cctype>

namespace pelk {

std::string methodText(RequestMethod method) {
    switch (method) {
        case RequestMethod::get:
            return "GET";
        case RequestMethod::post:
            return "POST";
        case RequestMethod::put:
            return "PUT";
        case RequestMethod::delete_:
            return "DELETE";
        case RequestMethod::patch:
            return "PATCH";
        case RequestMethod::head:
            return "HEAD";
    }
    return "GET";
}

bool headerNameEquals(const std::string& a, const std::string& b) {
    // The four-iterator form also compares lengths, so a name never equals its own prefix.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

QUrl RequestOptions::uri() const {
    const auto relative = QUrl(QString::fromStdString(path));
    // An absolute path replaces baseUrl; a relative one is joined as plain text, so one of the two
    // must bring the slash: "/v1" and "list" give "/v1list".
    QUrl url = relative.isRelative() ? QUrl(QString::fromStdString(baseUrl + path)) : relative;
    if (!query.empty()) {
        // Every reserved character goes out percent-encoded, "+" too: a server that
        // form-decodes the query reads a bare "+" as a space, and "&", "=" or "#" in a
        // value (a file name as the cursor) would cut it.
        QByteArray text = url.query(QUrl::FullyEncoded).toUtf8();
        // Pairs go after any query the path already has, in list order with repeated keys kept;
        // the value "a+b&c" becomes "a%2Bb%26c".
        for (const auto& [key, value] : query) {
            if (!text.isEmpty()) text += '&';
            text += QUrl::toPercentEncoding(QString::fromStdString(key)) + '=' +
                    QUrl::toPercentEncoding(QString::fromStdString(value));
        }
        url.setQuery(QString::fromLatin1(text), QUrl::StrictMode);
    }
    return url;
}

std::optional<std::string> RequestOptions::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (headerNameEquals(key, name)) return value;
    return std::nullopt;
}

void RequestOptions::setHeader(const std::string& name, std::string value) {
    // Only the first match changes, keeping its place and spelling; header() reads that same
    // entry.
    for (auto& [key, current] : headers) {
        if (headerNameEquals(key, name)) {
            current = std::move(value);
            return;
        }
    }
    headers.emplace_back(name, std::move(value));
}

void RequestOptions::removeHeader(const std::string& name) {
    // Erases every match, so a repeated cookie or authorization header cannot survive a removal.
    std::erase_if(headers, [&](const auto& entry) { return headerNameEquals(entry.first, name); });
}

std::string RequestOptions::bodyText() const {
    if (!data) return {};
    // A JSON string goes out bare, without quotes or escapes; other values are serialized.
    return data->is_string() ? data->get<std::string>() : data->dump();
}

std::vector<std::string> HttpReply::headerValues(const std::string& name) const {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    auto it = headers.find(lower);
    return it == headers.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace pelk
