#pragma once

#include <QList>
#include <QNetworkCookie>
#include <string>

namespace pelk {

// The shell's cookie text ("a=1;b=2": pairs joined by a bare ";") as cookies. Throws
// toolkit::FormatError on a part without "=" or with a name or value that is not a
// valid cookie token (a space after ";" makes the next name invalid).
QList<QNetworkCookie> strToCookies(const std::string& text);

// The cookie header text of a list: cookies without a path first, then longer paths
// first; "name=value" joined with "; ".
std::string cookieHeaderText(QList<QNetworkCookie> cookies);

// The cookies of Set-Cookie header values. A line may fold several cookies with a
// comma; the comma inside an expiry date does not split. Throws toolkit::FormatError
// when a piece is not a cookie.
QList<QNetworkCookie> parseSetCookies(const std::vector<std::string>& values);

}  // namespace pelk
