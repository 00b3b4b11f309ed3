/*
 * Opens the note panel on a tap and shows a small label while the pointer is over the button. The
 * inner button drives both, through tap() and hovered(). Leaving merely arms m_hideTimer; a return
 * or a tap cancels it, so a hide left pending cannot close a tip shown later.
 */
#include "pelk_video_paly/biz/note/widgets/note_entry.h"

#include <QLabel>

#include "pelk_video_paly/biz/note/note_stat.h"
#include "pelk_video_paly/biz/note/note_thunks.h"
#include "pelk_video_paly/biz/note/widgets/note_icon_button.h"
#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/component/pop_menu.h"
#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/task.h"

namespace pelk {
namespace {

// Builds a new label without a parent for each showing and hands it to PopMenu.
QWidget* makeTip() {
    auto* tip = new QLabel(QStringLiteral("笔记"));
    tip->setObjectName(QStringLiteral("noteEntryTip"));
    tip->setTextFormat(Qt::PlainText);
    tip->setAlignment(Qt::AlignCenter);
    tip->setFixedSize(NoteEntry::kTipWidth, NoteEntry::kTipHeight);
    const auto style = IconButton::tooltipStyle();
    tip->setFont(style.font);
    // Style sheets accept alpha from 0 to 255, the range QColor::alpha() gives.
    tip->setStyleSheet(QStringLiteral("color: white; background: rgba(0,0,0,%1); border-radius: %2px;")
                           .arg(style.background.alpha())
                           .arg(style.cornerRadius));
    return tip;
}

}  // namespace

NoteEntry::NoteEntry(QWidget* parent)
    : QWidget(parent),
      m_button(new NoteIconButton(
          QString::fromLatin1(kIcon), [this] { tap(); }, this)),
      m_tip(std::make_unique<PopMenu>(this)) {
    setObjectName(QString::fromLatin1(kKey));
    setFixedSize(NoteIconButton::kSize, NoteIconButton::kSize);
    m_button->onHover([this](bool inside) { hovered(inside); });
}

// Defined here, where PopMenu is a complete type for unique_ptr to delete.
NoteEntry::~NoteEntry() = default;

QWidget* NoteEntry::tip() const {
    return m_tip->isShown() ? m_tip->menu() : nullptr;
}

void NoteEntry::tap() {
    m_hideTimer.cancel();
    m_tip->hide(true);
    toolkit::detach(store().dispatch(openNotePanel()));
    noteStatClick("click");
}

void NoteEntry::hovered(bool inside) {
    if (!inside) {
        m_hideTimer = toolkit::Timer::singleShot(kTipHideDelayMs, this, [this] { m_tip->hide(); });
        return;
    }
    // If the pointer leaves and is back after 150 ms, the old timer would otherwise hide the tip
    // 50 ms later.
    m_hideTimer.cancel();
    m_tip->pop(makeTip(), this, 0, PopMenu::Placement{.top = kTipTop});
}

}  // namespace pelk
