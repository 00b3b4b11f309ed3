#include "pelk_video_paly/widgets/video_paly/shortcut_keys.h"

#include <QKeyEvent>
#include <any>
#include <utility>

#include "pelk_video_paly/stat/event_bus.h"

namespace pelk {

std::string logicalKeyId(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Up:
            return key_ids::arrowUp;
        case Qt::Key_Down:
            return key_ids::arrowDown;
        case Qt::Key_Left:
            return key_ids::arrowLeft;
        case Qt::Key_Right:
            return key_ids::arrowRight;
        case Qt::Key_Space:
            return key_ids::space;
        case Qt::Key_Escape:
            return key_ids::escape;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key_ids::enter;
        // No other key is a shortcut; its Qt code never meets the ids above.
        default:
            return std::to_string(qtKey);
    }
}

bool ShortcutKeyRouter::route(QKeyEvent* event) {
    const std::string id = logicalKeyId(event->key());
    if (!keyboardManager().interceptHanlde(id)) return false;
    event->accept();
    const std::uint64_t time = event->timestamp();
    if (event->type() == QEvent::KeyRelease) {
        // Of a pair the platform marked as a repeat only the press counts, so that the
        // one release left is the key really let go.
        if (event->isAutoRepeat()) return true;
        releaseHeld();
        // Without a time from the platform no pair can be told apart: let it through.
        if (time == 0) {
            emitKey(id, KeyEventType::keyUp, false);
            return true;
        }
        m_held = HeldRelease{id, time};
        m_heldTimer = toolkit::Timer::singleShot(kRepeatPairWaitMs, m_view, [this] { releaseHeld(); });
        return true;
    }
    if (m_held && m_held->id == id && m_held->time == time) {
        m_held.reset();
        m_heldTimer.cancel();
        emitKey(id, KeyEventType::keyDown, true);
        return true;
    }
    releaseHeld();
    emitKey(id, KeyEventType::keyDown, event->isAutoRepeat());
    return true;
}

void ShortcutKeyRouter::releaseHeld() {
    m_heldTimer.cancel();
    if (!m_held) return;
    const std::string id = std::exchange(m_held, std::nullopt)->id;
    emitKey(id, KeyEventType::keyUp, false);
}

void ShortcutKeyRouter::emitKey(const std::string& id, KeyEventType type, bool repeat) const {
    eventBus().emit(id, std::any(KeyBusEvent{.type = type, .context = m_view, .repeat = repeat}));
}

}  // namespace pelk
