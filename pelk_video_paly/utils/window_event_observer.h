#pragma once

#include <QSize>

namespace pelk {

// A screen that lays itself out again when the window's size changes.
class WindowEventObserver {
public:
    virtual ~WindowEventObserver() = default;
    virtual void onWindowResized(bool /*isPip*/, QSize /*size*/) {}
};

}  // namespace pelk
