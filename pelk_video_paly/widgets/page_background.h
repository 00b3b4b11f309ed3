#pragma once

#include <QColor>

class QWidget;

namespace pelk {

// Paints the whole page in one colour behind its children.
void fillPageBackground(QWidget* page, const QColor& color);

}  // namespace pelk
