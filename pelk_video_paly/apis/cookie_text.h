#pragma once

#include <QList>
#include <QNetworkCookie>
#include <string>
#include <string_view>

namespace pelk {

// The shell's cookie text ("a=1;b=2": pairs joined by a bare ";") as cookies. Throws
// toolkit::FormatError on a part without "=" or with a name or value that is not a
// valid cookie token (a space after ";" makes the next name invalid).
QList<QNetworkCookie> strToCookies(const std::string& text);

// The cookie header text of a list: cookies without a path first, then longer paths
// first; "name=value" joined with "; ".
std::string cookieHeaderText(const QList<QNetworkCookie>& cookies);

// A request's Cookie header: the pairs of its own header `own` (name and value
// trimmed, empty parts and parts without a name left out), then the jar's `cookies` as
// cookieHeaderText orders them. Linear in the length of `own`, which may hold the
// shell's tens of thousands of cookies.
std::string requestCookieHeader(std::string_view own, const QList<QNetworkCookie>& cookies);

// The cookies of Set-Cookie header values. A line may fold several cookies with a
// comma; the comma inside an expiry date does not split. Throws toolkit::FormatError
// when a piece is not a cookie.
QList<QNetworkCookie> parseSetCookies(const std::vector<std::string>& values);

}  // namespace pelk
