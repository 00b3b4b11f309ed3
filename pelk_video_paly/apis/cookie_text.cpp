/*
 * Converts between cookie text and Qt cookies, with a different strictness for each source. The
 * shell's text is read strictly and one bad pair rejects all of it, while a request's own header
 * is trimmed, capped and never validated. Jar cookies are sorted by path length and appended after
 * that header's pairs. Set-Cookie lines are split into single cookies and left to Qt to parse.
 */
#include "pelk_video_paly/apis/cookie_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "toolkit/core/errors.h"

namespace pelk {

namespace {

// Both read once per byte of a cookie text that may run to hundreds of kilobytes:
// tables rather than searches.
constexpr std::array<bool, 256> tokenChars = [] {
    std::array<bool, 256> table{};
    constexpr std::string_view separators = "()<>@,;:\\\"/[]?={} \t";
    for (int c = 0x21; c < 0x7f; ++c)
        table[static_cast<std::size_t>(c)] = separators.find(static_cast<char>(c)) == std::string_view::npos;
    return table;
}();

// A value may not hold control bytes, space, double quote, comma, semicolon, backslash, or
// anything from 0x7f up; the gaps between the ranges are exactly those.
constexpr std::array<bool, 256> cookieOctets = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = c == 0x21 || (c >= 0x23 && c <= 0x2b) ||
                                             (c >= 0x2d && c <= 0x3a) || (c >= 0x3c && c <= 0x5b) ||
                                             (c >= 0x5d && c <= 0x7e);
    return table;
}();

// The unsigned parameter matters: a plain char above 0x7f can be negative and would index before
// the table.
bool isTokenChar(unsigned char c) {
    return tokenChars[c];
}

bool isCookieOctet(unsigned char c) {
    return cookieOctets[c];
}

bool validName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return isTokenChar(c); });
}

bool validValue(std::string_view value) {
    // One surrounding pair of quotes is allowed and not checked as content. The size test keeps a
    // lone quote from counting as both ends, so it fails below.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::all_of(value.begin(), value.end(), [](char c) { return isCookieOctet(c); });
}

}  // namespace

std::vector<CookiePair> shellCookiePairs(std::string_view text) {
    std::vector<CookiePair> out;
    out.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1);
    std::string_view rest = text;
    // The last part is handled before the loop ends, so empty text or a trailing ";" still yields
    // an empty part, which throws for want of "=".
    while (true) {
        const auto end = rest.find(';');
        const auto part = rest.substr(0, end);
        // Only the first "=" separates: "a=b=c" is name a with value b=c.
        const auto eq = part.find('=');
        if (eq == std::string_view::npos) throw toolkit::FormatError("cookie part without '='");
        const auto name = part.substr(0, eq);
        const auto value = part.substr(eq + 1);
        // The names are not echoed: the text is a login secret.
        if (!validName(name)) throw toolkit::FormatError("invalid cookie name");
        if (!validValue(value)) throw toolkit::FormatError("invalid cookie value");
        out.emplace_back(name, value);
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    return out;
}

QList<QNetworkCookie> strToCookies(const std::string& text) {
    QList<QNetworkCookie> out;
    for (const auto& [name, value] : shellCookiePairs(text)) {
        // QByteArray copies the bytes here, so the cookies outlive the text the views point into.
        out.append(QNetworkCookie(QByteArray(name.data(), static_cast<qsizetype>(name.size())),
                                  QByteArray(value.data(), static_cast<qsizetype>(value.size()))));
    }
    return out;
}

std::string cookieHeaderText(const QList<QNetworkCookie>& cookies) {
    // Each path's length read once: a comparison that copied both paths made a long
    // list cost far more than its sort.
    std::vector<std::pair<qsizetype, qsizetype>> order;  // (path length, -1 for none), position
    order.reserve(static_cast<std::size_t>(cookies.size()));
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        const auto length = cookies[i].path().size();
        order.emplace_back(length == 0 ? -1 : length, i);
    }
    // Equal lengths must keep their list order, hence the stable sort. Paths "/", none and "/api"
    // come out as none, "/api", "/".
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        // Descending length alone would put the -1 entries last instead of first.
        if ((a.first < 0) != (b.first < 0)) return a.first < 0;
        return a.first > b.first;
    });
    std::string text;
    for (const auto& [length, at] : order) {
        if (!text.empty()) text += "; ";
        text += cookies[at].name().toStdString() + "=" + cookies[at].value().toStdString();
    }
    return text;
}

namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view spaces = " \t\r\n";
    const auto start = text.find_first_not_of(spaces);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(spaces) - start + 1);
}

}  // namespace

std::string requestCookieHeader(std::string_view own, const QList<QNetworkCookie>& cookies,
                                std::size_t maxOwn, std::size_t* dropped) {
    std::string text;
    std::size_t taken = 0;
    std::size_t left = 0;
    // With maxOwn 2, "a=1; ;b=2;c=3" gives "a=1; b=2" and one pair left out; the blank part uses
    // up no place. Counting goes on past the bound so that the dropped total is complete.
    while (!own.empty()) {
        const auto end = own.find(';');
        const auto part = own.substr(0, end);
        own = end == std::string_view::npos ? std::string_view() : own.substr(end + 1);
        const auto eq = part.find('=');
        // Without "=" the whole part becomes the name, so "flag" is sent as "flag=".
        const auto name = trimmed(part.substr(0, eq));
        if (name.empty()) continue;
        if (taken == maxOwn) {
            ++left;
            continue;
        }
        ++taken;
        if (!text.empty()) text += "; ";
        text.append(name);
        text += '=';
        if (eq != std::string_view::npos) text.append(trimmed(part.substr(eq + 1)));
    }
    if (dropped) *dropped = left;
    const auto jar = cookieHeaderText(cookies);
    if (!text.empty() && !jar.empty()) text += "; ";
    return text + jar;
}

QList<QNetworkCookie> parseSetCookies(const std::vector<std::string>& values) {
    // A comma splits only if an "=" follows with no ";" between. In "a=1; Expires=Wed, ... GMT;
    // Path=/, b=2" the comma after Wed meets ";" first and stays, while the one before b splits.
    static const QRegularExpression foldComma(",(?=[^;]+?=)");
    QList<QNetworkCookie> out;
    for (const auto& value : values) {
        for (const auto& piece : QString::fromStdString(value).split(foldComma, Qt::SkipEmptyParts)) {
            const auto parsed = QNetworkCookie::parseCookies(piece.trimmed().toUtf8());
            // Throwing here discards the cookies already parsed from earlier values too, so a
            // caller gets all of them or none.
            if (parsed.size() != 1) throw toolkit::FormatError("malformed Set-Cookie value");
            out.append(parsed.front());
        }
    }
    return out;
}

}  // namespace pelk
