#pragma once

#include <QWidget>

namespace pelk {

// The block after the last page: a thin divider and the AI disclaimer beside its tip
// icon, with room below.
class CourseClosingBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopGap = 16;
    static constexpr int kIcon = 16;
    static constexpr int kSidePadding = 16;
    static constexpr int kBottomGap = 48;

    explicit CourseClosingBlock(QWidget* parent = nullptr);
    static QString text();
    // The block's height at a width.
    static int extentAt(int width);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Over the whole list while the courseware is generated again: a gradient cover with
// a small box holding a spinner and "课件重新生成中...".
class CourseRegeneratingMask : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxWidth = 164;
    static constexpr int kBoxHeight = 48;

    explicit CourseRegeneratingMask(QWidget* parent = nullptr);
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_spinner;
};

}  // namespace pelk
