#include "toolkit/texture/shared_gl.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace toolkit {

namespace {

bool probeSharedContext() {
    const auto platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    auto* shared = QOpenGLContext::globalShareContext();
    if (!shared) return false;
    QOpenGLContext context;
    context.setShareContext(shared);
    context.setFormat(shared->format());
    if (!context.create() || !context.shareContext()) return false;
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

bool sharedGlAvailable() {
    static const bool available = probeSharedContext();
    return available;
}

}  // namespace toolkit
