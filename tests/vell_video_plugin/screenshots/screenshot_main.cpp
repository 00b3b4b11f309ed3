#include <gtest/gtest.h>

#include <QApplication>

#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"
#include "toolkit/texture/shared_gl.h"

// Runs on a real display (Xvfb in CI). Without one the application still starts, on
// the offscreen platform, so that every case can report itself skipped.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        qputenv("QT_QPA_PLATFORM", "xcb");
    toolkit::shareGlContexts();
    QApplication app(argc, argv);
    toolkit::SingletonsGuard singletons;
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    toolkit::drainPosted();
    return rc;
}
