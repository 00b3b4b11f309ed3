#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;

namespace pelk {

// The background of the current row of the control bar's choice lists: white at 16 %
// (20 % in the subtitle and sound-track lists) with 8 px corners.
inline constexpr double kChoiceSelectedOpacity = 0.16;
inline constexpr double kLabelItemSelectedOpacity = 0.20;
inline constexpr double kSelectedRowRadius = 8;
void paintSelectedRowBackground(QPainter& painter, const QRectF& box, double opacity);

// One row of a choice list.
struct ChoiceRow {
    QString text;
    QColor color = Qt::white;
    bool selected = false;
    // Space under the row's box beyond the others' (the speed list's custom row).
    int extraBottom = 0;
    bool operator==(const ChoiceRow&) const = default;
};

// How the rows of a list look.
struct ChoiceListStyle {
    int rowHeight = 40;
    // The row's box inside it: from the left, from the top, its size.
    QRect box{6, 8, 88, 32};
    // The selected background, over the box's width and this height from its top.
    int selectedHeight = 32;
    double selectedOpacity = kChoiceSelectedOpacity;
    double textPoints = 14;
    // When set, the text size in pixels instead (text fitted by measuring at that size).
    int textPixels = 0;
};

// The rows of a speed, clarity or sound-track list, painted in one widget (the lists
// are short): a tap on a row reports its index, the hand cursor shows over them.
// Texts are plain text.
class ChoiceList : public QWidget {
    Q_OBJECT
public:
    explicit ChoiceList(const ChoiceListStyle& style, QWidget* parent = nullptr);

    void setRows(std::vector<ChoiceRow> rows);
    const std::vector<ChoiceRow>& rows() const { return m_rows; }
    void onTap(std::function<void(int)> handler) { m_onTap = std::move(handler); }
    // Row `index`'s rectangle and its box, in this widget.
    QRect rowRect(int index) const;
    QRect boxRect(int index) const;
    int rowAt(QPoint point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChoiceListStyle m_style;
    QFont m_font;
    std::vector<ChoiceRow> m_rows;
    std::function<void(int)> m_onTap;
};

}  // namespace pelk
