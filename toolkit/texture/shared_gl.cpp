#include "toolkit/texture/shared_gl.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>
#include <array>
#include <memory>
#include <string_view>
#include <thread>

#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"

// Qt's own hook for the context every other context shares with, exported by QtGui and
// used by its modules that make that context themselves.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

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

// Set by shareGlContexts().
bool& sharingAsked() {
    static bool asked = false;
    return asked;
}

// What the probe found, and the context it made for the others to share through.
struct ProbeResult {
    GlFacts facts;
    QOpenGLContext* madeShareContext = nullptr;
};

// Runs on the probe's thread: makes the context every other shares through when
// `shared` is none, then a context sharing with it, and reads what runs them.
ProbeResult probe(QOpenGLContext* shared, QOffscreenSurface& surface, QThread* uiThread) {
    ProbeResult result;
    std::unique_ptr<QOpenGLContext> made;
    if (!shared) {
        made = std::make_unique<QOpenGLContext>();
        if (!made->create()) return result;
        shared = made.get();
    }
    result.facts = factsOf(shared, surface);
    // Kept only when usable; it lives on the UI thread from now on.
    if (made && result.facts.current) {
        made->moveToThread(uiThread);
        result.madeShareContext = made.release();
    }
    return result;
}

// The facts of contexts sharing with the views' ones, found on a thread of its own.
// Where no context to share through exists yet, the probe makes it there too: making
// the first context loads the whole OpenGL driver (with a software rasterizer, its
// compiler), which Qt would otherwise do on the UI thread before the first window shows.
class GlProbe {
public:
    GlProbe() {
        auto* shared = QOpenGLContext::globalShareContext();
        if (!windowingPlatform() || (!shared && !sharingAsked())) {
            m_known.complete();
            return;
        }
        m_surface = probeSurface(shared);
        m_thread = std::thread([this, shared, surface = m_surface.get(), ui = QThread::currentThread(),
                                known = m_known]() mutable {
            m_result = probe(shared, *surface, ui);
            post([known]() mutable { known.complete(); });
        });
    }
    // The surface is the UI thread's to destroy, once the probe is done with it.
    ~GlProbe() { settle(); }
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    GlFacts facts() {
        settle();
        return m_result.facts;
    }
    // Ends on the UI thread once the facts are known.
    Task<void> known() const { return m_known.future(); }

private:
    void settle() {
        if (m_thread.joinable()) m_thread.join();
        m_surface.reset();
        // Views and producers share through it from now on, for the rest of the process
        // (as Qt keeps the one it makes itself).
        if (auto* made = std::exchange(m_result.madeShareContext, nullptr)) {
            if (QOpenGLContext::globalShareContext())
                delete made;
            else
                qt_gl_set_global_share_context(made);
        }
    }

    std::unique_ptr<QOffscreenSurface> m_surface;
    // Written by the probe's thread, read after it was joined.
    ProbeResult m_result;
    Completer<void> m_known;
    std::thread m_thread;
};

GlVideoPolicy& policy() {
    static GlVideoPolicy value = GlVideoPolicy::automatic;
    return value;
}

}  // namespace

void shareGlContexts() {
    sharingAsked() = true;
}

bool glAvailable() {
    static const bool available = factsHere(nullptr).current;
    return available;
}

bool sharedGlAvailable() {
    static const bool available = Singleton<GlProbe>::instance().facts().current;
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
