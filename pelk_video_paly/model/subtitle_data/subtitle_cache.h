#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelk {

// The one folder downloaded subtitle files live in: "<cache>/cache_sbutitle". None
// while the application cache directory is unknown or not absolute, so nothing is ever
// written relative to the working directory. The engine takes local subtitle files
// from this folder only.
std::optional<std::string> subtitleCacheDir();

// A name from the cloud made into one harmless path component: separators, drive
// colons, control characters and leading dots become "_", and the result is at most
// `maxBytes` bytes of UTF-8 (cut on a character boundary). Never empty.
std::string safeCacheFileComponent(std::string_view name, std::size_t maxBytes = 100);

// Whether `path` names an entry directly inside the folder `dir` (both absolute).
bool isDirectlyInFolder(const std::string& dir, const std::string& path);

}  // namespace pelk
