/*
 * Draws the service's current toast as an entry on the window's overlay host. `changed` leads to
 * `sync`, which compares the toast's serial with the one drawn: a different serial builds a new
 * view, the same one can only start the fade, and no toast or another context removes the entry.
 * `ToastContent` wraps the view and carries its opacity. Store changes only place the entry again,
 * since its position depends on the window style.
 */
#include "pelk_video_paly/biz/common/toast_overlay.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

#include "pelk_video_paly/biz/common/strong_toast.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/common/toast_type_icon.h"
#include "pelk_video_paly/store/app_store.h"
#include "toolkit/ui/tween.h"

namespace pelk {

// One toast on screen: its view under an opacity that fades with the service's
// showing flag.
class ToastContent : public QWidget {
public:
    explicit ToastContent(QWidget* view) : m_effect(new QGraphicsOpacityEffect(this)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        m_effect->setOpacity(1.0);
        // The effect sits on the wrapper, so the capsule, or a view of the caller's, fades as a
        // whole with its children.
        setGraphicsEffect(m_effect);
        m_fade.jumpTo(1.0);
        m_fade.onValue([this](double value) { m_effect->setOpacity(value); });
    }

    void fadeOut() {
        // `sync` can run again while the fade is under way; a tween already heading for 0 is left
        // alone.
        if (m_fade.target() > 0.0) m_fade.reverse();
    }
    double opacity() const { return m_effect->opacity(); }

private:
    QGraphicsOpacityEffect* m_effect;
    toolkit::Tween m_fade{this, Toast::kFadeMs};
};

namespace {

QWidget* buildView(const ToastMessage& message) {
    if (message.child) {
        // A builder that returns null falls through to the standard capsule with the message.
        if (QWidget* child = message.child()) return child;
    }
    StrongToastSpec spec;
    spec.message = QString::fromStdString(message.text);
    if (message.type == ToastType::strong) {
        spec.icon = QString::fromStdString(message.icon);
        spec.buttonText = QString::fromStdString(message.buttonText);
        // The tap goes through the service, which holds the callback and checks that a toast with
        // a button is still current.
        spec.onButtonTap = [] { Toast::tapButton(); };
    } else {
        // The message goes along because the volume icon is chosen by its text.
        spec.iconView = toastTypeIcon(message.type, spec.message);
    }
    return new StrongToast(std::move(spec));
}

bool isNormalStyle() {
    return store().state().window.isNormalStyle();
}

}  // namespace

ToastOverlay::ToastOverlay(QWidget* window) : QObject(window), m_window(window) {
    connect(&Toast::instance(), &Toast::changed, this, &ToastOverlay::sync);
    // The style is read afresh during placement, so a relayout is enough to move a toast already
    // on screen.
    m_styleChanges = store().onChange([this](const AppState&) {
        if (m_entry) m_entry.relayout();
    });
    // Picks up a toast that was current before this overlay existed.
    sync();
}

ToastOverlay::~ToastOverlay() {
    m_entry.remove();
}

// In a 1000 px window the room is 840 px. A 300 px toast gets left = 80 + 270 = 350, which is
// centred, or 172 outside the normal style. A 900 px toast is narrowed to 840 px. A window of 160
// px or less leaves no width.
QRect ToastOverlay::placement(const QSize& window, const QSize& content, bool normalStyle) {
    const int room = std::max(0, window.width() - 2 * kSideClear);
    const int width = std::min(content.width(), room);
    const int left = kSideClear + (room - width) / 2 - (normalStyle ? 0 : kOffNormalShift);
    return {left, kTop, width, content.height()};
}

QWidget* ToastOverlay::content() const {
    return m_content;
}

double ToastOverlay::opacity() const {
    return m_content ? m_content->opacity() : 0.0;
}

void ToastOverlay::sync() {
    const auto& toast = Toast::instance();
    const auto& current = toast.current();
    if (!current || toast.context() != m_window) {
        m_entry.remove();
        // Forgetting the serial lets the same toast be drawn again if this window is the context
        // at a later `sync`.
        m_serial = 0;
        return;
    }
    if (current->serial != m_serial) {
        // A new toast replaces the one drawn at once, without a fade.
        m_entry.remove();
        m_serial = current->serial;
        auto* content = new ToastContent(buildView(*current));
        m_content = content;
        toolkit::OverlayOptions options;
        options.passThrough = !current->clickable;
        m_entry = toolkit::OverlayHost::of(m_window).insert(
            content,
            [content](const QSize& window, const QRect&) {
                return placement(window, content->sizeHint(), isNormalStyle());
            },
            options);
    }
    // Also reached right after a view is built, so a toast first drawn when its showing has ended
    // starts fading at once.
    if (!toast.showing() && m_content) m_content->fadeOut();
}

}  // namespace pelk
