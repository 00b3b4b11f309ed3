#pragma once

#include <QWidget>

namespace pelk {

// The card of the export menus: a dark box with curved corners holding a column of rows
// of one height, inset by a padding all round; each row spans the card's width less the
// padding. A menu draws its rows over the card and finds the row under the pointer here.
class MenuCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;
    static constexpr int kPadding = 4;

    QRect rowRect(int index) const;
    // The row under `at`, or -1 outside every row.
    int rowAt(QPoint at) const;
    int rowCount() const { return m_rows; }

protected:
    explicit MenuCard(QWidget* parent = nullptr);
    // Fixes the card's size: `width` wide and tall enough for `rows` rows.
    void setRows(int width, int rows);
    // The card itself; a menu paints its rows after calling this.
    void paintEvent(QPaintEvent* event) override;

private:
    int m_rows = 0;
};

}  // namespace pelk
