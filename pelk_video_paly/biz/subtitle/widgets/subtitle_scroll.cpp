/*
 * Stacks rows in a column inside a scroll area whose visible height is set apart from the rows.
 */
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_scroll.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace pelk {

SubtitleScroll::SubtitleScroll(int width, int padding, QWidget* parent)
    : QScrollArea(parent), m_padding(padding), m_column(new QWidget), m_layout(new QVBoxLayout(m_column)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_TranslucentBackground);
    // The rows lie on the panel's own frosted fill.
    setStyleSheet(QStringLiteral("background: transparent"));
    viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    m_layout->setContentsMargins(padding, padding, padding, padding);
    m_layout->setSpacing(0);
    // The column keeps to its layout's size hint, so it grows with the rows while the box stays as
    // set.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    setFixedWidth(width);
    setWidget(m_column);
}

void SubtitleScroll::addRow(QWidget* row) {
    // A row that fixed its own width keeps it; others get, for example, 184 - 2 * 6 = 172 px.
    if (row->minimumWidth() == 0) row->setFixedWidth(width() - 2 * m_padding);
    m_layout->addWidget(row);
    m_column->adjustSize();
}

void SubtitleScroll::setBoxHeight(int height) {
    setFixedHeight(height);
}

int SubtitleScroll::rowCount() const {
    return m_layout->count();
}

// 0 at the bottom, and also when all rows fit.
int SubtitleScroll::extentAfter() const {
    return verticalScrollBar()->maximum() - verticalScrollBar()->value();
}

}  // namespace pelk
