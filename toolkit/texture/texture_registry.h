#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "toolkit/async/subscription.h"
#include "toolkit/texture/gl_frame_source.h"

namespace toolkit {

// Where native producers (the playback engine, a web engine) leave the frames the
// app's views paint. A texture is a numbered slot holding the producer's latest
// frame: views draw whatever is newest when they paint and never queue frames.
//
// Producers may publish from any thread; registration, reading and listening are
// the UI thread's.
class TextureRegistry {
public:
    static TextureRegistry& instance();

    TextureRegistry();
    ~TextureRegistry();
    TextureRegistry(const TextureRegistry&) = delete;
    TextureRegistry& operator=(const TextureRegistry&) = delete;

    // A new texture id, never handed out before in this process.
    std::int64_t registerTexture();
    // Drops the slot and its frame; later publishes to it are ignored.
    void unregisterTexture(std::int64_t id);
    bool isRegistered(std::int64_t id) const;

    // Replaces the slot's frame and tells the slot's listeners on the UI thread (once
    // per turn of the event loop, however many frames came meanwhile).
    void publishFrame(std::int64_t id, QImage frame);
    // The newest frame, or a null image when none came yet or the slot is gone.
    QImage latestFrame(std::int64_t id) const;
    // How many frames the slot has been given.
    std::uint64_t frameCount(std::int64_t id) const;

    // Called on the UI thread after new frames arrived for the slot.
    Subscription onFrameAvailable(std::int64_t id, std::function<void()> listener);

    // A producer that draws with OpenGL attaches itself here (null detaches); views
    // that have a GL context draw through it, the others keep painting latestFrame.
    // Listeners hear of the change as of a new frame. UI thread only.
    void setGlSource(std::int64_t id, std::shared_ptr<GlFrameSource> source);
    std::shared_ptr<GlFrameSource> glSource(std::int64_t id) const;

    // The size, in device pixels, a view shows the slot at; an empty size when the view
    // goes. Producers draw their frames at the largest size any view shows, and no
    // larger. UI thread only.
    void setShownSize(std::int64_t id, const void* view, QSize sizePx);
    // The producer hears of the largest shown size when it changes (an empty size once
    // no view shows the slot). One listener a slot; UI thread only.
    void setShownSizeListener(std::int64_t id, std::function<void(QSize)> listener);

    // Tells the slot's listeners that a new frame is ready without handing over an
    // image (a GL source has one). Any thread; coalesced like publishFrame.
    void notify(std::int64_t id);

private:
    struct Slot;
    void deliver(std::int64_t id);
    static QSize largest(const Slot& slot);

    mutable std::mutex m_mutex;
    std::map<std::int64_t, std::shared_ptr<Slot>> m_slots;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace toolkit
