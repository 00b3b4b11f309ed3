#include "pelk_video_paly/widgets/video_paly/shortcut_keys.h"

#include <QKeyEvent>
#include <any>

#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/effects/key_controller.h"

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

bool routeShortcutKey(QKeyEvent* event, const void* context) {
    const std::string id = logicalKeyId(event->key());
    if (!keyboardManager().interceptHanlde(id)) return false;
    event->accept();
    const bool release = event->type() == QEvent::KeyRelease;
    // A held key repeats as release-and-press pairs on some systems; only the press of
    // each pair counts, so that the one release is the key really let go.
    if (release && event->isAutoRepeat()) return true;
    eventBus().emit(id, std::any(KeyBusEvent{.type = release ? KeyEventType::keyUp : KeyEventType::keyDown,
                                             .context = context,
                                             .repeat = event->isAutoRepeat()}));
    return true;
}

}  // namespace pelk
