#include "pelk_video_paly/widgets/dialogs/player_mask_dialog.h"

#include <QPainter>
#include <QPointer>
#include <memory>

#include "pelk_video_paly/stat/event_bus.h"
#include "toolkit/ui/modal_layer.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {
namespace {

constexpr const char* kSelectPathEvent = "downloadOnSelectPath";

}  // namespace

PlayerMaskDialog::PlayerMaskDialog(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint) {
        if (auto* route = toolkit::ModalRoute::of(this)) route->close(true);
    });
}

void PlayerMaskDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 0x80));
}

toolkit::Task<bool> showPlayerMask(QWidget* context, std::function<void()> onClose) {
    auto shown = std::make_shared<bool>(true);
    auto* mask = new PlayerMaskDialog;
    QPointer<PlayerMaskDialog> guard(mask);
    eventBus().on(kSelectPathEvent, [shown, guard](const std::any&) {
        if (!*shown || !guard) return;
        if (auto* route = toolkit::ModalRoute::of(guard)) route->close(true);
    });
    toolkit::ModalOptions options;
    options.name = "PlayerMaskDialog";
    // The mask paints the dark layer itself, over the whole window.
    options.barrierColor = Qt::transparent;
    options.placement = toolkit::placements::fill;
    const auto closedWith = co_await toolkit::showModal<bool>(context, mask, std::move(options));
    *shown = false;
    eventBus().off(kSelectPathEvent);
    // The path report and a click close it with a value; closed with nothing, the
    // window went with it and there is nothing to resume.
    if (closedWith && onClose) onClose();
    co_return true;
}

}  // namespace pelk
