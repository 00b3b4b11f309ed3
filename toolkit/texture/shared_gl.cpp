#include "toolkit/texture/shared_gl.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace toolkit {

namespace {

// Whether a context, sharing with `shared` when one is given, can be made current on
// this platform.
bool probeContext(QOpenGLContext* shared) {
    const auto platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    QOpenGLContext context;
    if (shared) {
        context.setShareContext(shared);
        context.setFormat(shared->format());
    }
    if (!context.create() || (shared && !context.shareContext())) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    const bool current = surface.isValid() && context.makeCurrent(&surface);
    if (current) context.doneCurrent();
    return current;
}

}  // namespace

void shareGlContexts() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool glAvailable() {
    static const bool available = probeContext(nullptr);
    return available;
}

bool sharedGlAvailable() {
    static const bool available = [] {
        auto* shared = QOpenGLContext::globalShareContext();
        return shared && probeContext(shared);
    }();
    return available;
}

}  // namespace toolkit
