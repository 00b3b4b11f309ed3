#pragma once

#include <QColor>
#include <QSize>
#include <optional>

#include "toolkit/window/title_bar_style.h"

namespace toolkit {

// What a window is set to before it is first shown; an absent value is left as it is.
struct WindowOptions {
    std::optional<QSize> size;
    bool center = false;
    std::optional<QColor> backgroundColor;
    std::optional<bool> skipTaskbar;
    std::optional<TitleBarStyle> titleBarStyle;
};

}  // namespace toolkit
