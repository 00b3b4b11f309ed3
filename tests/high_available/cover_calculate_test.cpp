/*
 * Checks how a widget tree's coverage is worked out as a width share and a height share of its
 * root. Small trees of plain containers and painting leaves go through CoverCalculate, which
 * projects the children on both axes, merges the projections and lets a mostly covered child count
 * whole for its parent. The merging of intervals is also tested on its own through insertIntoList.
 */
#include "high_available/page_time/cover_calculate.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>
#include <vector>

using namespace ha;

namespace {

// A view that paints something of its own.
class Leaf : public QWidget {
public:
    using QWidget::QWidget;
};

// A plain 1000×500 container with leaves at the given shares.
std::unique_ptr<QWidget> page(const std::vector<QRectF>& shares) {
    auto root = std::make_unique<QWidget>();
    root->resize(1000, 500);
    for (const auto& s : shares) {
        auto* leaf = new Leaf(root.get());
        // The share {0.6, 0, 0.4, 1} becomes x 600, width 400 and height 500; toRect() rounds, so
        // floating-point noise cannot shift an edge by a pixel.
        leaf->setGeometry(QRectF(s.x() * 1000, s.y() * 500, s.width() * 1000, s.height() * 500).toRect());
    }
    root->show();
    return root;
}

TEST(CoverCalculate, MergesTheChildrensProjectionsOnEachAxis) {
    struct Case {
        const char* name;
        std::vector<QRectF> children;
        double width;
        double height;
    };
    // Overlap counts once: 0–600 and 500–1000 merge to 0–1000, so 1.0 and not 1.1. The touching
    // halves lie diagonally and leave half the area bare, yet fill both axes.
    const Case cases[] = {
        {"left and right 40 % at full height", {{0, 0, 0.4, 1}, {0.6, 0, 0.4, 1}}, 0.8, 1.0},
        {"0-60 % and 50-100 %", {{0, 0, 0.6, 1}, {0.5, 0, 0.5, 1}}, 1.0, 1.0},
        {"touching halves", {{0, 0, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}}, 1.0, 1.0},
        {"nothing", {}, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto root = page(c.children);
        const Percent p = CoverCalculate::calculateCoverage(root.get());
        EXPECT_DOUBLE_EQ(p.width, c.width) << c.name;
        EXPECT_DOUBLE_EQ(p.height, c.height) << c.name;
    }
}

TEST(CoverCalculate, AChildMostlyCoveredCountsWholeForItsParent) {
    QWidget root;
    root.resize(1000, 500);
    auto* panel = new QWidget(&root);
    panel->setGeometry(0, 0, 1000, 500);
    // 70 % × 90 % of the panel: over the 0.6 and 0.8 marks.
    (new Leaf(panel))->setGeometry(0, 0, 700, 450);
    // Under the marks: only its own covered part counts.
    auto* side = new QWidget(&root);
    side->setGeometry(0, 0, 1000, 500);
    // Hidden explicitly, so showing the root leaves it hidden.
    side->hide();
    root.show();

    const Percent p = CoverCalculate::calculateCoverage(&root);
    EXPECT_DOUBLE_EQ(p.width, 1.0);
    EXPECT_DOUBLE_EQ(p.height, 1.0);

    panel->hide();
    side->show();
    auto* leaf = new Leaf(side);
    leaf->setGeometry(0, 0, 500, 450);
    // A child added to a visible parent stays hidden until shown. Its width share of 0.5 is under
    // both marks, so the height keeps its 0.9 too.
    leaf->show();
    const Percent half = CoverCalculate::calculateCoverage(&root);
    EXPECT_DOUBLE_EQ(half.width, 0.5);
    EXPECT_DOUBLE_EQ(half.height, 0.9);
}

TEST(CoverCalculate, InsertIntoListMergesEveryOverlappingLineIntoTheFirst) {
    std::vector<Line> lines;
    insertIntoList(Line(0, 10), lines);
    insertIntoList(Line(20, 30), lines);
    insertIntoList(Line(40, 50), lines);
    // 5–45 meets all three lines, which therefore join into 0–50.
    insertIntoList(Line(5, 45), lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].min(), 0);
    EXPECT_EQ(lines[0].max(), 50);
    insertIntoList(Line(-5, 60), lines);
    EXPECT_EQ(lines[0].min(), 0);  // a negative bound is stored as 0
    EXPECT_EQ(Percent({0.8, 1.0}).toString(), "Percent: width = 0.8,height = 1.0");
}

}  // namespace
