#pragma once

namespace toolkit {

// Told about the native window's events; every callback does nothing unless overridden.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void onWindowFocus() {}
    virtual void onWindowBlur() {}
    virtual void onWindowResize() {}
    virtual void onWindowMove() {}
    virtual void onWindowMaximize() {}
    virtual void onWindowUnmaximize() {}
    virtual void onWindowEnterFullScreen() {}
    virtual void onWindowLeaveFullScreen() {}
    // The user or the app asked to close while prevent-close is on: the window stays.
    virtual void onWindowClose() {}
};

}  // namespace toolkit
