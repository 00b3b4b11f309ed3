/*
 * Puts a short text label on the overlay host of a window, removes it by timer, and can read back
 * the text of one still showing. Both functions find the host through the window of the given
 * widget and recognise a toast by the label's object name.
 */
#include "vell_video_plugin/component/kit_ui/kit_toast.h"

#include <QLabel>

#include "toolkit/time/clock.h"
#include "toolkit/ui/overlay_host.h"

namespace vell {

namespace {

constexpr const char* kToastName = "kitToast";
constexpr std::int64_t kToastMs = 2000;

}  // namespace

void showKitToast(QWidget* from, const QString& text) {
    if (!from || !from->window()) return;
    auto* label = new QLabel(text);
    label->setObjectName(kToastName);
    // Keeps markup in the text literal; QLabel would otherwise detect and render it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(
        "QLabel { background: rgba(0,0,0,0.75); color: white; font-size: 14px; border-radius: 4px;"
        " padding: 8px 16px; }");
    label->adjustSize();
    auto& host = toolkit::OverlayHost::of(from->window());
    auto entry = host.insert(label, toolkit::placements::centered(label), {nullptr, true});
    // Tied to the label: a window that goes first takes the toast and its timer along.
    toolkit::Timer::singleShot(kToastMs, label, [entry]() mutable { entry.remove(); });
}

QString currentKitToast(QWidget* from) {
    if (!from || !from->window()) return {};
    const auto entries = toolkit::OverlayHost::of(from->window()).entries();
    // Runs from the last entry to the first, skipping overlays that are not toasts, so the last
    // toast in the list wins.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const auto* label = qobject_cast<const QLabel*>(it->content());
        if (label && label->objectName() == kToastName) return label->text();
    }
    return {};
}

}  // namespace vell
