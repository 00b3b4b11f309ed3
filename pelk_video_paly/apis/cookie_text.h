#pragma once

#include <QList>
#include <QNetworkCookie>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelk {

// A cookie's name and value, as views into the text they were read from.
using CookiePair = std::pair<std::string_view, std::string_view>;

// The pairs of the shell's cookie text ("a=1;b=2": pairs joined by a bare ";"), each
// checked. Throws toolkit::FormatError on a part without "=" or with a name or value
// that is not a valid cookie token (a space after ";" makes the next name invalid).
// Views only: a shell may hand over tens of thousands, most of which the jar refuses,
// and a cookie object for each would cost the UI thread far more than reading them.
std::vector<CookiePair> shellCookiePairs(std::string_view text);

// The shell's cookie text as cookies, checked as shellCookiePairs does.
QList<QNetworkCookie> strToCookies(const std::string& text);

// The cookie header text of a list: cookies without a path first, then longer paths
// first; "name=value" joined with "; ".
std::string cookieHeaderText(const QList<QNetworkCookie>& cookies);

// A request's Cookie header: the first `maxOwn` pairs of its own header `own` (name and
// value trimmed, empty parts and parts without a name left out; the login cookies come
// first), then the jar's `cookies` as cookieHeaderText orders them. Linear in the length
// of `own`, which may hold the shell's tens of thousands of cookies; `dropped`, when
// given, is told how many pairs past `maxOwn` were left out.
std::string requestCookieHeader(std::string_view own, const QList<QNetworkCookie>& cookies,
                                std::size_t maxOwn, std::size_t* dropped = nullptr);

// The cookies of Set-Cookie header values. A line may fold several cookies with a
// comma; the comma inside an expiry date does not split. Throws toolkit::FormatError
// when a piece is not a cookie.
QList<QNetworkCookie> parseSetCookies(const std::vector<std::string>& values);

}  // namespace pelk
