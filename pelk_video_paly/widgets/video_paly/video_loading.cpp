/*
 * Turns the engine's buffering, init and error events from the bus into the state of one ring. A
 * buffering start only arms a timer, and the ring shows when that timer fires; an end or a new
 * init disarms it and hides the ring, while an error shows it directly. Each instance subscribes
 * for itself and removes its registrations when destroyed.
 */
#include "pelk_video_paly/widgets/video_paly/video_loading.h"

#include <QPointer>

#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/component/loading.h"
#include "toolkit/core/singletons.h"
#include "vell_video_plugin/core/event_data.h"

namespace pelk {

// Anything but a filled optional EventData gives the text "null". Json values keep their
// structure, strings become Json strings, and a value of another type is written as null, so its
// key still appears in the log.
std::string engineErrorText(const std::any& error) {
    toolkit::Json text = toolkit::Json::object();
    const auto* data = std::any_cast<std::optional<vell::EventData>>(&error);
    if (!data || !*data) return "null";
    for (const auto& [key, value] : (*data)->items()) {
        if (const auto* json = std::any_cast<toolkit::Json>(&value)) {
            text[key] = *json;
        } else if (const auto* s = std::any_cast<std::string>(&value)) {
            text[key] = *s;
        } else {
            text[key] = nullptr;
        }
    }
    return text.dump();
}

VideoLoading::VideoLoading(bool shown, const QString& caption, QWidget* parent)
    : QWidget(parent), m_ring(new Loading(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring->setText(caption);
    m_ring->setLoading(shown);
    // Each handler runs only while this view is there.
    QPointer<VideoLoading> self(this);
    auto& bus = eventBus();
    m_registrations.push_back(bus.on("onBufferStart", [self](const std::any&) {
        if (self) self->onBufferStart();
    }));
    for (const char* name : {"onInit", "onBufferEnd"}) {
        m_registrations.push_back(bus.on(name, [self](const std::any&) {
            if (self) self->onBufferEnd();
        }));
    }
    m_registrations.push_back(bus.on("onError", [self](const std::any& error) {
        if (self) self->onError(error);
    }));
}

VideoLoading::~VideoLoading() {
    if (!toolkit::Singleton<EventBus>::exists()) return;
    for (const auto& registration : m_registrations) eventBus().remove(registration);
}

void VideoLoading::setCaption(const QString& caption) {
    m_ring->setText(caption);
}

bool VideoLoading::isLoading() const {
    return m_ring->loading();
}

void VideoLoading::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_ring->setGeometry(rect());
}

// A repeated start does not push the deadline back: with starts at 0 and 600 ms the ring still
// appears at 1000 ms, unless an end comes first.
void VideoLoading::onBufferStart() {
    // A pause in the stream shorter than a second shows nothing.
    if (isLoading() || m_showTimer.isActive()) return;
    m_showTimer = toolkit::Timer::singleShot(kShowAfterMs, this, [this] { setLoading(true); });
}

void VideoLoading::onBufferEnd() {
    // Cancelled before hiding, or a timer still running would show the ring after buffering has
    // ended.
    m_showTimer.cancel();
    setLoading(false);
}

// The ring then stays on until the next onBufferEnd or onInit.
void VideoLoading::onError(const std::any& error) {
    setLoading(true);
    const std::string text = engineErrorText(error);
    Brel::logError("kestel播放异常 " + text, text, "kestel");
}

void VideoLoading::setLoading(bool loading) {
    m_ring->setLoading(loading);
}

}  // namespace pelk
