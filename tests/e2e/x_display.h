#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>

// The X server of DISPLAY as its own tools see it: what the user would see, not what
// the player believes it drew.
namespace e2e {

// What xwininfo says about one window.
struct XWindowInfo {
    bool found = false;
    QRect geometry;
    bool viewable = false;
};

XWindowInfo xwininfo(const QStringList& which);

// The player's top-level window, found by its class: its title follows what it plays.
XWindowInfo playerWindow();

// Runs one xdotool chain of `commands`; true when it ran to its end.
bool xdotool(const QStringList& commands);

// Focuses the player's window, then runs the xdotool `commands` (key, keydown, keyup,
// sleep...) on it: keys as the X server's test extension delivers them, with the
// server's own automatic repeat while one is held.
bool inPlayerWindow(const QStringList& commands);

// What the screen shows in `area` (root coordinates), grabbed by ffmpeg; a null image
// when the grab failed.
QImage grabScreen(const QRect& area);

}  // namespace e2e
