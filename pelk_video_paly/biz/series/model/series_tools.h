#pragma once

#include <QString>

namespace pelk {

// The text with a zero-width space after every character, so that a label may wrap it
// between any two characters (file names have no spaces to wrap at).
QString toWrapLineString(const QString& text);

}  // namespace pelk
