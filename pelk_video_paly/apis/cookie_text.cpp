#include "pelk_video_paly/apis/cookie_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <string_view>

#include "toolkit/core/errors.h"

namespace pelk {

namespace {

bool isTokenChar(unsigned char c) {
    static constexpr std::string_view separators = "()<>@,;:\\\"/[]?={} \t";
    return c > 0x20 && c < 0x7f && separators.find(static_cast<char>(c)) == std::string_view::npos;
}

bool isCookieOctet(unsigned char c) {
    return c == 0x21 || (c >= 0x23 && c <= 0x2b) || (c >= 0x2d && c <= 0x3a) || (c >= 0x3c && c <= 0x5b) ||
           (c >= 0x5d && c <= 0x7e);
}

bool validName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return isTokenChar(c); });
}

bool validValue(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::all_of(value.begin(), value.end(), [](char c) { return isCookieOctet(c); });
}

}  // namespace

QList<QNetworkCookie> strToCookies(const std::string& text) {
    QList<QNetworkCookie> out;
    std::string_view rest = text;
    while (true) {
        const auto end = rest.find(';');
        const auto part = rest.substr(0, end);
        const auto eq = part.find('=');
        if (eq == std::string_view::npos) throw toolkit::FormatError("cookie part without '='");
        const auto name = part.substr(0, eq);
        const auto value = part.substr(eq + 1);
        // The names are not echoed: the text is a login secret.
        if (!validName(name)) throw toolkit::FormatError("invalid cookie name");
        if (!validValue(value)) throw toolkit::FormatError("invalid cookie value");
        out.append(QNetworkCookie(QByteArray(name.data(), static_cast<qsizetype>(name.size())),
                                  QByteArray(value.data(), static_cast<qsizetype>(value.size()))));
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    return out;
}

std::string cookieHeaderText(QList<QNetworkCookie> cookies) {
    std::stable_sort(cookies.begin(), cookies.end(), [](const QNetworkCookie& a, const QNetworkCookie& b) {
        if (a.path().isEmpty() != b.path().isEmpty()) return a.path().isEmpty();
        return a.path().size() > b.path().size();
    });
    std::string text;
    for (const auto& cookie : cookies) {
        if (!text.empty()) text += "; ";
        text += cookie.name().toStdString() + "=" + cookie.value().toStdString();
    }
    return text;
}

QList<QNetworkCookie> parseSetCookies(const std::vector<std::string>& values) {
    static const QRegularExpression foldComma(",(?=[^;]+?=)");
    QList<QNetworkCookie> out;
    for (const auto& value : values) {
        for (const auto& piece : QString::fromStdString(value).split(foldComma, Qt::SkipEmptyParts)) {
            const auto parsed = QNetworkCookie::parseCookies(piece.trimmed().toUtf8());
            if (parsed.size() != 1) throw toolkit::FormatError("malformed Set-Cookie value");
            out.append(parsed.front());
        }
    }
    return out;
}

}  // namespace pelk
