/*
 * Sorts requests by the file extension in the URL path alone: 1 for a known image type, -1 for the
 * rest, with the headers left unread.
 */
#include "brel_uploader/resource_judger.h"

#include <QUrl>
#include <algorithm>
#include <array>
#include <string_view>

namespace brel {

int brelDefaultResourceJudger(const std::string& url, const RequestHeaders&) {
    static constexpr std::array<std::string_view, 8> imageExtensions{".jpg", ".jpeg", ".png",   ".gif",
                                                                     ".bmp", ".webp", ".awebp", ".svg"};
    // QUrl leaves query and fragment out of path(), so "/a.PNG?x=1.2" is judged as "/a.PNG" and
    // gives 1.
    const std::string path = QUrl(QString::fromStdString(url)).path().toStdString();
    if (path.empty()) return -1;
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0) return -1;
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Drops path parameters: ".jpg;v=2" becomes ".jpg"; without a ';' the extension stays whole.
    extension = extension.substr(0, extension.find(';'));
    return std::find(imageExtensions.begin(), imageExtensions.end(), extension) != imageExtensions.end() ? 1
                                                                                                         : -1;
}

}  // namespace brel
