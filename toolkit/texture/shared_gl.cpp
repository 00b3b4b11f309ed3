#include "toolkit/texture/shared_gl.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <array>
#include <future>
#include <memory>
#include <string_view>
#include <thread>

#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"

// Qt's own setter of the context its windows share with, which it otherwise makes while
// the application starts when asked to.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace toolkit {

namespace {

struct GlFacts {
    // A context could be made current.
    bool current = false;
    // What runs it is a rasterizer on the processor.
    bool software = false;
};

bool windowingPlatform() {
    const auto platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool softwareRasterizer(std::string_view renderer) {
    // Mesa's rasterizers and the generic name other software implementations give.
    constexpr std::array<std::string_view, 4> kNames = {"llvmpipe", "softpipe", "swrast",
                                                        "Software Rasterizer"};
    for (const auto name : kNames)
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

// A surface for a context sharing with `shared` (none: a context of its own). Made and
// destroyed on the UI thread; a context can be made current on it on any thread.
std::unique_ptr<QOffscreenSurface> probeSurface(QOpenGLContext* shared) {
    auto surface = std::make_unique<QOffscreenSurface>();
    if (shared) surface->setFormat(shared->format());
    surface->create();
    return surface;
}

// Makes a context, sharing with `shared` when one is given, current on `surface`, and
// reads what runs it. Any thread.
GlFacts factsOf(QOpenGLContext* shared, QOffscreenSurface& surface) {
    QOpenGLContext context;
    if (shared) {
        context.setShareContext(shared);
        context.setFormat(shared->format());
    }
    GlFacts facts;
    if (!context.create() || (shared && !context.shareContext())) return facts;
    if (!surface.isValid() || !context.makeCurrent(&surface)) return facts;
    facts.current = true;
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    facts.software = renderer && softwareRasterizer(renderer);
    context.doneCurrent();
    return facts;
}

GlFacts factsHere(QOpenGLContext* shared) {
    if (!windowingPlatform()) return {};
    const auto surface = probeSurface(shared);
    return factsOf(shared, *surface);
}

// The facts of contexts sharing with the views' ones, found on a thread of its own.
class GlProbe {
public:
    GlProbe() {
        auto* shared = sharedGlContext();
        if (!windowingPlatform() || !shared) {
            std::promise<GlFacts> none;
            none.set_value({});
            m_facts = none.get_future();
            m_known.complete();
            return;
        }
        m_surface = probeSurface(shared);
        std::packaged_task<GlFacts()> task(
            [shared, surface = m_surface.get()] { return factsOf(shared, *surface); });
        m_facts = task.get_future();
        m_thread = std::thread([task = std::move(task), known = m_known]() mutable {
            task();
            post([known]() mutable { known.complete(); });
        });
    }
    // The surface is the UI thread's to destroy, once the probe is done with it.
    ~GlProbe() { settle(); }
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    GlFacts facts() {
        settle();
        return m_facts.get();
    }
    // Ends on the UI thread once the facts are known.
    Task<void> known() const { return m_known.future(); }

private:
    void settle() {
        if (m_thread.joinable()) m_thread.join();
        m_surface.reset();
    }

    std::unique_ptr<QOffscreenSurface> m_surface;
    std::shared_future<GlFacts> m_facts;
    Completer<void> m_known;
    std::thread m_thread;
};

GlVideoPolicy& policy() {
    static GlVideoPolicy value = GlVideoPolicy::automatic;
    return value;
}

bool& sharingAskedFor() {
    static bool asked = false;
    return asked;
}

}  // namespace

void shareGlContexts() {
    sharingAskedFor() = true;
}

QOpenGLContext* sharedGlContext() {
    if (auto* existing = QOpenGLContext::globalShareContext()) return existing;
    if (!sharingAskedFor() || !windowingPlatform()) return nullptr;
    // The application's child: it goes before the windowing platform does, and Qt stops
    // handing it out as it goes.
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        return nullptr;
    }
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
    qt_gl_set_global_share_context(context);
    return context;
}

bool glAvailable() {
    static const bool available = factsHere(nullptr).current;
    return available;
}

bool sharedGlAvailable() {
    static const bool available = [] {
        auto* shared = sharedGlContext();
        return shared && factsHere(shared).current;
    }();
    return available;
}

void setGlVideoPolicy(GlVideoPolicy value) {
    policy() = value;
}

void probeGl() {
    Singleton<GlProbe>::instance();
}

bool glVideo() {
    if (policy() == GlVideoPolicy::never) return false;
    const auto facts = Singleton<GlProbe>::instance().facts();
    return facts.current && (!facts.software || policy() == GlVideoPolicy::always);
}

Task<bool> awaitGlVideo() {
    auto known = Singleton<GlProbe>::instance().known();
    co_await std::move(known);
    co_return glVideo();
}

}  // namespace toolkit
