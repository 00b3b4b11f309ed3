/*
 * Cuts the last component and its lower-case suffix out of a path by scanning from the end.
 */
#include "pelk_video_paly/utils/file_name.h"

#include <QString>

#include "toolkit/core/platform.h"

namespace pelk {
namespace {

bool isSeparator(char c) {
    return c == '/' || (c == '\\' && toolkit::isWindows());
}

}  // namespace

std::string getFileFullName(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && isSeparator(path[end - 1])) --end;
    // A path of separators only is its own last component.
    if (end == 0) return path.empty() ? std::string() : path.substr(0, 1);
    // For "a/b/" the first scan moves end from 4 to 3 and this one stops at 2, giving "b".
    std::size_t begin = end;
    while (begin > 0 && !isSeparator(path[begin - 1])) --begin;
    return path.substr(begin, end - begin);
}

std::string getFileSuffix(const std::string& path) {
    // Searching the last component only keeps a dot in a directory from counting: "a.b/c" has no
    // suffix.
    const std::string name = getFileFullName(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    return QString::fromStdString(name.substr(dot + 1)).toLower().toStdString();
}

}  // namespace pelk
