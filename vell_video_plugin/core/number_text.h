#pragma once

#include <QString>
#include <string>

namespace vell {

// A real number as decimal text with at least one fractional digit: 640 is "640.0",
// 1.5 is "1.5".
inline std::string decimalText(double value) {
    auto text = QString::number(value, 'g', 15);
    if (!text.contains('.') && !text.contains('e') && !text.contains("inf") && !text.contains("nan"))
        text += ".0";
    return text.toStdString();
}

}  // namespace vell
