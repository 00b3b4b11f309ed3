#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace pelk {

// The scrolling column of rows the subtitle pop-up's lists share: padded on every
// side, without scroll bars, over the panel's own background.
class SubtitleScroll : public QScrollArea {
    Q_OBJECT
public:
    SubtitleScroll(int width, int padding, QWidget* parent = nullptr);

    // Rows take the column's width less the padding.
    void addRow(QWidget* row);
    // The box's height, the padding included; the rows scroll inside it.
    void setBoxHeight(int height);
    QWidget* column() const { return m_column; }
    int rowCount() const;
    // How far the list can still scroll down.
    int extentAfter() const;

private:
    int m_padding;
    QWidget* m_column;
    QVBoxLayout* m_layout;
};

}  // namespace pelk
