#pragma once

#include <functional>

#include "toolkit/ui/tap_recognizer.h"

namespace pelk {

// Runs `callback` (when there is one) on every tap of `target`.
inline toolkit::TapRecognizer* callOnTap(QWidget* target, std::function<void()> callback) {
    auto* taps = new toolkit::TapRecognizer(target);
    taps->onTap([callback = std::move(callback)](QPoint) {
        if (callback) callback();
    });
    return taps;
}

}  // namespace pelk
