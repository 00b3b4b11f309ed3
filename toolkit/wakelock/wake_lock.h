#pragma once

#include <memory>

namespace toolkit {

// How the platform keeps the display awake.
class WakeLockBackend {
public:
    virtual ~WakeLockBackend() = default;
    virtual void inhibit() = 0;
    virtual void uninhibit() = 0;
};

// Keeps the display awake while something plays. Asking twice holds one lock;
// releasing without one does nothing.
class WakeLock {
public:
    static WakeLock& instance();
    WakeLock();

    void enable();
    void disable();
    bool enabled() const { return m_enabled; }

    // Tests put a recording backend here; nullptr goes back to the platform's.
    void setBackend(std::shared_ptr<WakeLockBackend> backend);

private:
    std::shared_ptr<WakeLockBackend> m_backend;
    bool m_enabled = false;
};

inline WakeLock& wakeLock() {
    return WakeLock::instance();
}

// The desktop's screen-saver inhibition on the session bus; where there is no session
// bus it says so once and does nothing.
std::shared_ptr<WakeLockBackend> screenSaverInhibition();

}  // namespace toolkit
