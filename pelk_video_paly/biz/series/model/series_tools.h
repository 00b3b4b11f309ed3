#pragma once

#include <QString>
#include <optional>

namespace pelk {

// The text with a zero-width space after every character, so that a label may wrap it
// between any two characters (file names have no spaces to wrap at).
QString toWrapLineString(const QString& text);

// The short label of a quality key ("4k" -> "4K", "super" -> "超清" …); none for a
// key it does not know.
std::optional<QString> convertResolutions(const QString& key);

namespace series {

// The widths of a file name in the two-line cells of the episode lists.
inline constexpr double kFormatFontSize = 14;
inline constexpr int kFormatFontWeight = 500;
// How many characters of a name's end stay visible.
inline constexpr int kKeptTail = 7;

// Fits a file name into at most two lines of `maxWidth` px, joined by "\n": the first
// line as much of the name as fits, the second its continuation shortened with "..."
// so that the last 7 characters (the extension) stay, and, where it can, the searched
// `keyword` too. Unchanged when `maxWidth` is 0 or the name is shorter than 7.
QString formatText(const QString& text, const std::optional<QString>& keyword, int maxWidth);

}  // namespace series

}  // namespace pelk
