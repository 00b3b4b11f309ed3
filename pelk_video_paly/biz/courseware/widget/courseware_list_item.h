#pragma once

#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <memory>

#include "pelk_video_paly/biz/courseware/widget/course_summary_layout.h"

namespace pelk {

struct CourseNode;
class CoursePageImage;
class DashPainter;

// "展开" / "收起" under a courseware summary, with its arrow turned while folded.
class CourseFoldControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 14;
    static constexpr int kArrow = 10;

    CourseFoldControl(bool expanded, std::function<void()> onTap, QWidget* parent = nullptr);
    QString text() const;
    void setExpanded(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_expanded;
};

// One page of the courseware list: the timeline with the page's start, its image and
// its summary, folded to three lines when longer. The summary was measured once for
// the page; the item's height follows from its line count.
class CoursewareListIem : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> tap;
        std::function<void()> copy;
        std::function<void()> remove;
        std::function<void()> fullView;
        // The summary was folded (false) or unfolded (true) by the user.
        std::function<void(bool)> fold;
    };

    static constexpr int kTimelineLeft = 12;
    static constexpr int kIcon = 16;
    static constexpr int kTimeLeft = 6;
    static constexpr int kTimeTop = 16;
    static constexpr int kTimeWidth = 56;
    static constexpr int kTimeHeight = 18;
    static constexpr int kRightPadding = 16;
    static constexpr int kTopGap = 12;
    static constexpr int kTextGap = 10;

    CoursewareListIem(std::shared_ptr<CourseNode> node, bool current, int index, int count,
                      const CourseSummaryLayout& layout, Callbacks callbacks, QWidget* parent = nullptr);

    bool isLong() const { return m_layout.isLong; }
    bool expanded() const { return m_expanded; }
    int lineCount() const { return m_layout.lineCount; }
    double contentHeight() const { return m_layout.contentHeight; }
    double itemHeight() const { return m_layout.itemHeight(m_expanded); }
    const QString& shortText() const { return m_layout.shortText; }
    // What the summary shows now, and on how many lines at most.
    QString shownText() const;
    int shownLines() const;
    QString startText() const { return m_start; }
    int startWeight() const;
    bool isCurrent() const { return m_current; }
    CoursePageImage* image() const { return m_image; }
    // The fold control, when the summary is long.
    CourseFoldControl* foldControl() const { return m_fold; }
    QRect summaryRect() const;
    QRect timeRect() const;

    void setCurrent(bool current);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void toggleFold();
    void layoutSummary();
    void relayout();
    int contentLeft() const;

    std::shared_ptr<CourseNode> m_node;
    bool m_current;
    int m_index;
    int m_count;
    CourseSummaryLayout m_layout;
    Callbacks m_callbacks;
    bool m_expanded = false;
    QString m_start;
    QTextLayout m_text;
    CoursePageImage* m_image;
    CourseFoldControl* m_fold = nullptr;
    DashPainter* m_dashAbove = nullptr;
    DashPainter* m_dashBelow = nullptr;
};

}  // namespace pelk
