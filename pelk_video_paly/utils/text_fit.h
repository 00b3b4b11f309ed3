#pragma once

#include <QString>

namespace pelk {

// The laid-out size of a one-line text.
struct TextSize {
    double width = 0;
    int height = 0;
};

// One left-to-right line in the default font family at `fontSize` logical pixels;
// the height is rounded up.
TextSize getTextWidth(const QString& text, double fontSize, int fontWeight);

// Fits `text` into `maxWidth` on at most `lines` lines; the last line keeps the text's
// final `keepTail` characters after "..." so that a file name's end (its extension)
// stays visible. Characters outside the basic plane are never cut in half.
QString formatText(const QString& text, int maxWidth, double fontSize = 14.0, int keepTail = 7,
                   int lines = 1);

}  // namespace pelk
