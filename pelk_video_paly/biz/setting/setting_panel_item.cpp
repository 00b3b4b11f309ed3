/*
 * Shows a title beside a toggle switch. The toggle holds the row's on/off state, so value and
 * setValue go straight to it, and user changes reach the callback given at construction.
 */
#include "pelk_video_paly/biz/setting/setting_panel_item.h"

#include <QPainter>

#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/toggle_switch.h"

namespace pelk {
namespace {

constexpr double kItemToggleScale = 0.47;
constexpr QSize kItemToggleBox(28, 18);

}  // namespace

SettingPanelItem::SettingPanelItem(const QString& title, bool value, std::function<void(bool)> onChanged,
                                   QWidget* parent)
    : QWidget(parent),
      m_title(title),
      m_toggle(new toolkit::ToggleSwitch(toolkit::ToggleStyle{.scale = kItemToggleScale}, this)) {
    setFixedSize(kWidth, kHeight);
    // Set before the callback is attached, so the starting value is not passed on as a change.
    m_toggle->setChecked(value, false);
    m_toggle->onChanged(std::move(onChanged));
    m_toggle->setCursor(Qt::PointingHandCursor);
    // The toggle's own size is cut to at most 28 x 18; at that full size it sits at x = 186 - 6 -
    // 28 = 152 and y = (32 - 18) / 2 = 7.
    const QSize size = m_toggle->sizeHint().boundedTo(kItemToggleBox);
    m_toggle->setGeometry(kWidth - kPadding - size.width(), (kHeight - size.height()) / 2, size.width(),
                          size.height());
}

void SettingPanelItem::setValue(bool value) {
    m_toggle->setChecked(value);
}

bool SettingPanelItem::value() const {
    return m_toggle->isChecked();
}

void SettingPanelItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(pixelTextFont(12));
    painter.setPen(Qt::white);
    // The title's box ends where the toggle starts, so the two do not overlap.
    painter.drawText(QRect(kPadding, 0, m_toggle->x() - kPadding, kHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     m_title);
}

}  // namespace pelk
