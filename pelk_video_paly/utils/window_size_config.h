#pragma once

#include <QSize>
#include <optional>

namespace pelk {

// The sizes of one window style, in logical pixels.
struct WindowSizeConfig {
    QSize defSize;
    QSize minSize;
    std::optional<QSize> maxSize;
};

}  // namespace pelk
