#pragma once

#include <string>

namespace pelk {

// The last component of a path ("a/b/Movie.MKV" gives "Movie.MKV"); trailing
// separators are ignored. "\" separates too on Windows.
std::string getFileFullName(const std::string& path);

// The lower-case text after the last "." of the last path component; empty when the
// name has no dot or ends with one.
std::string getFileSuffix(const std::string& path);

}  // namespace pelk
