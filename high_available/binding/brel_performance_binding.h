#pragma once

#include <QObject>

namespace ha {

// The view binding's hooks of the monitor: pointer input, frames and the app's
// visibility become monitor events. Installed on the application object; it sees
// every event the application delivers and lets each through unchanged.
//
// Pointer input is pushed once the event has been dispatched, and a frame's end
// once it has been painted: both wait for the current dispatch to return (through
// the event loop), so what the window did with the event comes first. A frame's
// beginning is pushed before the window starts painting it.
class BrelPerformanceBinding : public QObject {
public:
    BrelPerformanceBinding();
    ~BrelPerformanceBinding() override;

    // The app's lifecycle, as the toolkit reports it: active → appear; hidden or
    // suspended → disappear; inactive (another window has the focus) → nothing.
    void onApplicationStateChanged(Qt::ApplicationState state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ha
