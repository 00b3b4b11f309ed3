/*
 * Puts a back button and a title side by side at a fixed height; a tap dispatches closeNotePanel()
 * to the store and does not wait for it to finish.
 */
#include "pelk_video_paly/biz/note/widgets/note_entry_back.h"

#include <QHBoxLayout>
#include <QLabel>

#include "pelk_video_paly/biz/note/note_thunks.h"
#include "pelk_video_paly/biz/note/widgets/note_icon_button.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/task.h"

namespace pelk {

NoteEntryBack::NoteEntryBack(QWidget* parent)
    : QWidget(parent),
      m_button(new NoteIconButton(
          QString::fromLatin1(kIcon), [] { toolkit::detach(store().dispatch(closeNotePanel())); }, this)) {
    setFixedHeight(kHeight);
    m_button->setObjectName(QStringLiteral("noteBackButton"));
    auto* title = new QLabel(QStringLiteral("笔记"), this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(textFont(16));
    title->setStyleSheet(QStringLiteral("color: white;"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_button);
    row->addWidget(title);
    // The stretch takes up spare width, so the button and title stay together at the left.
    row->addStretch();
}

}  // namespace pelk
