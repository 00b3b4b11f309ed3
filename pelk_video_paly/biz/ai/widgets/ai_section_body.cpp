/*
 * Holds one section box between side margins and passes its height changes on: the box's
 * `heightChanged` runs `relayout`, which places the box anew before the body emits its own signal.
 * `setBox` must come before the body is measured or resized, since both use `m_box` directly.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_section_body.h"

#include "pelk_video_paly/biz/ai/widgets/ai_section_box.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"

namespace pelk {

AiSectionBody::AiSectionBody(QWidget* parent) : QWidget(parent) {}

AiSectionBody::~AiSectionBody() {
    // A header the tab never took goes with its section.
    if (m_header && !m_header->parent()) delete m_header;
}

void AiSectionBody::follow(AiSectionBox* box) {
    // The unique connection keeps a box that is followed twice from running `relayout` twice per
    // change.
    connect(box, &AiSectionBox::heightChanged, this, &AiSectionBody::relayout, Qt::UniqueConnection);
}

void AiSectionBody::setBox(AiSectionBox* box) {
    follow(box);
    m_box = box;
}

void AiSectionBody::relayout() {
    updateGeometry();
    placeBox();
    Q_EMIT heightChanged();
}

int AiSectionBody::heightForWidth(int width) const {
    // At a width of 400 the box is measured at 400 - 2 * 16 = 368, the width `placeBox` gives it.
    return m_box->heightForWidth(width - 2 * kSideMargin);
}

void AiSectionBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBox();
}

void AiSectionBody::placeBox() {
    const int w = width() - 2 * kSideMargin;
    m_box->setGeometry(kSideMargin, 0, w, m_box->heightForWidth(w));
}

}  // namespace pelk
