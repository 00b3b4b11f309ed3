/*
 * Keeps numbered slots, each with its newest image, an optional GL source, listeners and the sizes
 * views show it at, behind one mutex. publishFrame and setGlSource change a slot and then go
 * through notify, which posts a single deliver to the UI thread, where the listeners are called.
 * Sizes travel the other way, from setShownSize to the listener the producer installed. Callbacks
 * are called after the mutex is released, so they may call back into the registry. An id without a
 * slot makes a call do nothing or return an empty value, so a producer may outlast its slot.
 */
#include "toolkit/texture/texture_registry.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"

namespace toolkit {

struct TextureRegistry::Slot {
    QImage frame;
    std::shared_ptr<GlFrameSource> glSource;
    // Counts images given to publishFrame; a bare notify, as a GL source uses, leaves it alone.
    std::uint64_t frames = 0;
    // True from the moment a deliver is posted until it starts, which is what merges bursts of
    // frames.
    bool notifyPending = false;
    std::uint64_t nextListener = 1;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const std::function<void()>>>> listeners;
    // Keyed by the view's address, used as an identity and not dereferenced here.
    std::map<const void*, QSize> shownSizes;
    std::shared_ptr<const std::function<void(QSize)>> shownSizeListener;
};

TextureRegistry& TextureRegistry::instance() {
    return Singleton<TextureRegistry>::instance();
}

TextureRegistry::TextureRegistry() = default;

// Posted deliveries and subscriptions share this flag and test it before touching the registry, so
// they may outlive it.
TextureRegistry::~TextureRegistry() {
    *m_alive = false;
}

std::int64_t TextureRegistry::registerTexture() {
    requireUiThread("TextureRegistry::registerTexture");
    // Static, so ids stay unique across registries; counting starts at 1, so 0 is not handed out.
    static std::atomic<std::int64_t> next{1};
    const auto id = next.fetch_add(1);
    std::lock_guard lock(m_mutex);
    m_slots.emplace(id, std::make_shared<Slot>());
    return id;
}

void TextureRegistry::unregisterTexture(std::int64_t id) {
    requireUiThread("TextureRegistry::unregisterTexture");
    std::lock_guard lock(m_mutex);
    m_slots.erase(id);
}

bool TextureRegistry::isRegistered(std::int64_t id) const {
    std::lock_guard lock(m_mutex);
    return m_slots.count(id) != 0;
}

void TextureRegistry::publishFrame(std::int64_t id, QImage frame) {
    {
        std::lock_guard lock(m_mutex);
        auto it = m_slots.find(id);
        if (it == m_slots.end()) return;
        auto& slot = *it->second;
        slot.frame = std::move(frame);
        ++slot.frames;
    }
    notify(id);
}

void TextureRegistry::notify(std::int64_t id) {
    {
        std::lock_guard lock(m_mutex);
        auto it = m_slots.find(id);
        // Of three frames published before the UI thread gets its turn, the first posts and the
        // other two stop here; the listeners run once and find the third.
        if (it == m_slots.end() || it->second->notifyPending) return;
        it->second->notifyPending = true;
    }
    // The registry may be gone by the time the UI thread runs this: the flag is
    // shared, the registry is not.
    post([this, id, alive = m_alive] {
        if (*alive) deliver(id);
    });
}

void TextureRegistry::setGlSource(std::int64_t id, std::shared_ptr<GlFrameSource> source) {
    requireUiThread("TextureRegistry::setGlSource");
    {
        std::lock_guard lock(m_mutex);
        auto it = m_slots.find(id);
        if (it == m_slots.end()) return;
        it->second->glSource = std::move(source);
    }
    // Views choose their drawing path when they paint: let them paint again.
    notify(id);
}

// Compares by area in 64 bits, since the product of two ints could overflow: 1920x1080 (2,073,600)
// beats 1000x2000 (2,000,000). With no view showing the slot the result is a default, empty QSize.
QSize TextureRegistry::largest(const Slot& slot) {
    QSize result;
    for (const auto& [view, size] : slot.shownSizes)
        if (static_cast<qint64>(size.width()) * size.height() >
            static_cast<qint64>(result.width()) * result.height())
            result = size;
    return result;
}

void TextureRegistry::setShownSize(std::int64_t id, const void* view, QSize sizePx) {
    requireUiThread("TextureRegistry::setShownSize");
    std::shared_ptr<const std::function<void(QSize)>> listener;
    QSize shown;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_slots.find(id);
        if (it == m_slots.end()) return;
        auto& slot = *it->second;
        const auto before = largest(slot);
        if (sizePx.isEmpty())
            slot.shownSizes.erase(view);
        else
            slot.shownSizes[view] = sizePx;
        shown = largest(slot);
        // The producer is told only when the maximum moves: a view growing from 640x360 to 800x450
        // beside one at 1920x1080 ends here.
        if (shown == before) return;
        listener = slot.shownSizeListener;
    }
    if (listener) (*listener)(shown);
}

void TextureRegistry::setShownSizeListener(std::int64_t id, std::function<void(QSize)> listener) {
    requireUiThread("TextureRegistry::setShownSizeListener");
    std::shared_ptr<const std::function<void(QSize)>> installed;
    QSize shown;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_slots.find(id);
        if (it == m_slots.end()) return;
        // An empty function leaves this null, which removes the listener installed before.
        if (listener) installed = std::make_shared<const std::function<void(QSize)>>(std::move(listener));
        it->second->shownSizeListener = installed;
        shown = largest(*it->second);
    }
    // A view may already show the slot.
    if (installed && !shown.isEmpty()) (*installed)(shown);
}

std::shared_ptr<GlFrameSource> TextureRegistry::glSource(std::int64_t id) const {
    std::lock_guard lock(m_mutex);
    auto it = m_slots.find(id);
    return it == m_slots.end() ? nullptr : it->second->glSource;
}

void TextureRegistry::deliver(std::int64_t id) {
    std::vector<std::shared_ptr<const std::function<void()>>> toCall;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_slots.find(id);
        if (it == m_slots.end()) return;
        // Cleared before the listeners run, so a frame published while they do posts another
        // deliver instead of going unannounced.
        it->second->notifyPending = false;
        // Copying the pointers keeps the functions alive and the loop valid if a listener
        // subscribes or cancels; one cancelled during this round is still called in it.
        for (const auto& [key, listener] : it->second->listeners) toCall.push_back(listener);
    }
    for (const auto& listener : toCall) (*listener)();
}

QImage TextureRegistry::latestFrame(std::int64_t id) const {
    std::lock_guard lock(m_mutex);
    auto it = m_slots.find(id);
    return it == m_slots.end() ? QImage() : it->second->frame;
}

std::uint64_t TextureRegistry::frameCount(std::int64_t id) const {
    std::lock_guard lock(m_mutex);
    auto it = m_slots.find(id);
    return it == m_slots.end() ? 0 : it->second->frames;
}

Subscription TextureRegistry::onFrameAvailable(std::int64_t id, std::function<void()> listener) {
    requireUiThread("TextureRegistry::onFrameAvailable");
    std::uint64_t key = 0;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_slots.find(id);
        if (it == m_slots.end()) return Subscription();
        key = it->second->nextListener++;
        it->second->listeners.emplace_back(
            key, std::make_shared<const std::function<void()>>(std::move(listener)));
    }
    // The flag is tested first because the registry may be gone, and the slot is looked up again
    // because it may have been unregistered. Keys are not reused within a slot, so this removes
    // its own listener and no other.
    return Subscription([this, id, key, alive = m_alive] {
        if (!*alive) return;
        std::lock_guard lock(m_mutex);
        auto it = m_slots.find(id);
        if (it == m_slots.end()) return;
        std::erase_if(it->second->listeners, [key](const auto& entry) { return entry.first == key; });
    });
}

}  // namespace toolkit
