/*
 * Checks and translates what the app sends before mpv gets it. An option key is looked up in a
 * fixed table, whose entry parses the text and names the mpv property to write. A header map is
 * split between two functions: headerFields takes everything but the cookie, networkStreamOptions
 * only the cookie. Both recognise it with the same test, so a cookie cannot end up in both
 * results.
 */
#include "plugins/mpv_engine/mpv_options.h"

#include <QString>
#include <QUrl>
#include <cmath>
#include <functional>
#include <map>

namespace plugins::mpv {

namespace {

std::optional<double> finiteNumber(const std::string& text) {
    bool ok = false;
    const double v = QString::fromStdString(text).trimmed().toDouble(&ok);
    // Qt parses "inf" and "nan" as numbers, so ok alone is not enough. A nan would also slip
    // through the speed limits below, as its comparisons are all false.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Fractions such as "1.5" and numbers beyond 64 bits do not parse and give nothing.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
    bool ok = false;
    const auto v = QString::fromStdString(text).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// An exact match: "True" or " 1" is neither on nor off and gives nothing.
std::optional<bool> switchValue(const std::string& text) {
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

// A track index, -1 for none: mpv numbers tracks of each kind from 1.
std::optional<PropertyValue> trackChoice(const std::string& text) {
    const auto index = wholeNumber(text);
    if (!index || *index < -1) return std::nullopt;
    // mpv selects no track by the word "no", so "-1" becomes that text while "2" stays the integer
    // 2.
    if (*index == -1) return PropertyValue(std::string("no"));
    return PropertyValue(*index);
}

using Mapping = std::function<std::optional<PropertyWrite>(const std::string&)>;

const std::map<std::string, Mapping>& allowList() {
    // Two option keys share this mapping.
    static const auto preciseSeek = [](const std::string& v) -> std::optional<PropertyWrite> {
        const auto on = switchValue(v);
        if (!on) return std::nullopt;
        // Made a std::string explicitly, because under older variant rules a bare char pointer
        // would turn into the bool alternative.
        return PropertyWrite{"hr-seek", std::string(*on ? "yes" : "no")};
    };
    static const std::map<std::string, Mapping> table{
        {"rw.instance.set_playback_speed",
         [](const std::string& v) -> std::optional<PropertyWrite> {
             const auto speed = finiteNumber(v);
             // Both limits are themselves allowed; a speed outside them is refused, not clamped.
             if (!speed || *speed < 0.01 || *speed > 100.0) return std::nullopt;
             return PropertyWrite{"speed", *speed};
         }},
        {"rw.instance.precise_seek", preciseSeek},
        {"rw.instance.enable_precise_seek", preciseSeek},
        {"rw.instance.select_audio",
         [](const std::string& v) -> std::optional<PropertyWrite> {
             auto track = trackChoice(v);
             if (!track) return std::nullopt;
             return PropertyWrite{"aid", std::move(*track)};
         }},
        {"rw.instance.select_subtitle",
         [](const std::string& v) -> std::optional<PropertyWrite> {
             auto track = trackChoice(v);
             if (!track) return std::nullopt;
             return PropertyWrite{"sid", std::move(*track)};
         }},
        {"rw.instance.subtitle_time_diff_ms",
         [](const std::string& v) -> std::optional<PropertyWrite> {
             const auto ms = wholeNumber(v);
             if (!ms) return std::nullopt;
             // mpv takes seconds: "1500" becomes 1.5 and "-250" becomes -0.25. The cast comes
             // before the division to keep the fraction.
             return PropertyWrite{"sub-delay", static_cast<double>(*ms) / 1000.0};
         }},
        {"rw.instance.full_screen",
         [](const std::string& v) -> std::optional<PropertyWrite> {
             const auto on = switchValue(v);
             if (!on) return std::nullopt;
             return PropertyWrite{"fullscreen", *on};
         }},
    };
    return table;
}

// Header names ignore case, so "Cookie" and "COOKIE" are caught as well.
bool isCookieHeader(const std::string& name) {
    return QString::fromStdString(name).compare("cookie", Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const std::string& text) {
    // The length is given because the set contains a NUL, at which a plain literal would end. NUL
    // counts as a break since it would cut the text short where it is read as a C string.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// FFmpeg compares a cookie's domain with the address's host, and its port when the
// address names one.
std::string cookieDomainOf(const QUrl& url) {
    auto host = url.host(QUrl::FullyEncoded).toStdString();
    // A colon in the host means an IPv6 literal, which QUrl returns without its brackets; they are
    // put back to keep it apart from the port. The host media with port 8080 gives media:8080, and
    // without a port just media.
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return url.port() >= 0 ? host + ":" + std::to_string(url.port()) : host;
}

// For the host media, "a=1; b=2" becomes two lines, "a=1; domain=media; path=/" and "b=2;
// domain=media; path=/".
std::string setCookieLines(const std::string& cookieHeader, const QUrl& target) {
    std::string lines;
    const auto domain = cookieDomainOf(target);
    for (const auto& part : QString::fromStdString(cookieHeader).split(';', Qt::SkipEmptyParts)) {
        const auto pair = part.trimmed().toStdString();
        const auto eq = pair.find('=');
        // Drops "=x", which has no name, and "x", which has no equals sign. A line break inside a
        // pair would start a further cookie line. Only the first equals sign counts, so "a=b=c" is
        // kept whole.
        if (eq == 0 || eq == std::string::npos || hasLineBreak(pair)) continue;
        if (!lines.empty()) lines += "\n";
        lines += pair + "; domain=" + domain + "; path=/";
    }
    return lines;
}

// Plain ASCII ranges, independent of the locale. A colon, space or line break in a name fails
// here, so the name cannot end early in the finished line.
bool isHeaderNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

// An unknown key and a refused value give the same empty result; the caller cannot tell them
// apart.
std::optional<PropertyWrite> propertyForOption(const std::string& key, const std::string& value) {
    const auto& table = allowList();
    const auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second(value);
}

// "X-Id" with the value "7" gives "X-Id: 7". A bad entry is left out by itself and the others
// still go through.
std::vector<std::string> headerFields(const toolkit::Json& headers) {
    std::vector<std::string> out;
    if (!headers.is_object()) return out;
    for (const auto& [name, value] : headers.items()) {
        if (!value.is_string() || name.empty()) continue;
        const auto text = value.get<std::string>();
        if (!std::all_of(name.begin(), name.end(), isHeaderNameChar) || isCookieHeader(name)) continue;
        if (hasLineBreak(text)) continue;
        out.push_back(name + ": " + text);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> networkStreamOptions(const std::string& target,
                                                                      const toolkit::Json& headers) {
    const QUrl url(QString::fromStdString(target));
    const auto scheme = url.scheme().toLower();
    // A local file arrives as a plain path without a scheme, so it leaves here with no options and
    // its headers are not looked at.
    if (scheme != "http" && scheme != "https") return {};
    std::vector<std::pair<std::string, std::string>> out{{"protocol_whitelist", "http,https,tls,tcp,crypto"}};
    // Headers may be null, as create passes when it got none; the protocol limit is already in the
    // result by then.
    if (!headers.is_object()) return out;
    for (const auto& [name, value] : headers.items()) {
        if (!isCookieHeader(name) || !value.is_string()) continue;
        // When no pair survives, the option is left out instead of being set to empty text.
        if (const auto lines = setCookieLines(value.get<std::string>(), url); !lines.empty())
            out.emplace_back("cookies", lines);
    }
    return out;
}

}  // namespace plugins::mpv
