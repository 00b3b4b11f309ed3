#pragma once

#include <QObject>

namespace ha {

// The view binding's hooks of the monitor: pointer input, frames and the app's
// visibility become monitor events. Installed on the application object; it sees
// every event the application delivers and lets each through unchanged.
//
// Pointer input is pushed once the event has been dispatched: it waits for the current
// dispatch to return (through the event loop), so what the window did with the event
// comes first. A frame is one delivery of a window's update request, in which Qt
// paints the dirty widgets and flushes them: its beginning is pushed just before the
// delivery and its end, with the window's top-level widget, as soon as it returns.
// Each frame's duration also goes to the frame-timings callback.
class BrelPerformanceBinding : public QObject {
public:
    BrelPerformanceBinding();
    ~BrelPerformanceBinding() override;

    // The app's lifecycle, as the toolkit reports it: active → appear; hidden or
    // suspended → disappear; inactive (another window has the focus) → nothing.
    void onApplicationStateChanged(Qt::ApplicationState state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliverFrame(QObject* watched, QEvent* event);
    bool m_inFrame = false;
};

}  // namespace ha
