/*
 * Moves the pointer across a real window and checks which enter, move and leave calls a hover area
 * makes, and in what order. The fixture watches a 200-pixel-wide area in a 300-pixel window, so x
 * = 250 lies outside it, and records the calls as text. Further tests cover children that swallow
 * moves, the cursor shape, and a watched widget deleted while the pointer is over it.
 */
#include "toolkit/ui/hover_area.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"

using toolkit::HoverArea;

namespace {

// A child that takes every move for itself, as the picture view does.
class GreedyChild : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // An accepted event is not passed on to the parent, so the area does not get these moves by
    // the usual route.
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

struct HoverTest : ::testing::Test {
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(300, 200));
    QWidget* area = new QWidget(window.get());
    HoverArea* hover = new HoverArea(area);
    std::vector<std::string> heard;

    HoverTest() {
        area->setGeometry(0, 0, 200, 200);
        area->show();
        hover->onEnter([this](QPointF) { heard.push_back("enter"); });
        hover->onLeave([this] { heard.push_back("leave"); });
        hover->onMove([this](QPointF p) {
            heard.push_back("move " + std::to_string(int(p.x())) + "," + std::to_string(int(p.y())));
        });
    }
};

TEST_F(HoverTest, EnterMoveAndLeaveThroughTheWindow) {
    // Starts outside the area, so that the next move is a true entry.
    QTest::mouseMove(window->windowHandle(), QPoint(250, 50));
    QTest::mouseMove(window->windowHandle(), QPoint(50, 60));
    QTest::mouseMove(window->windowHandle(), QPoint(70, 60));
    QTest::mouseMove(window->windowHandle(), QPoint(250, 60));
    // The event that enters also counts as a move at the same point, while the one that leaves
    // brings no move.
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "move 50,60", "move 70,60", "leave"}));
    EXPECT_FALSE(hover->isHovered());
}

TEST_F(HoverTest, MovesOverAChildThatKeepsThemAreStillReportedOnce) {
    auto* picture = new GreedyChild(area);
    picture->setGeometry(100, 100, 50, 50);
    // Without tracking, Qt sends a widget moves only while a button is held, and the child would
    // have nothing to swallow.
    picture->setMouseTracking(true);
    picture->show();
    QTest::mouseMove(window->windowHandle(), QPoint(20, 20));
    QTest::mouseMove(window->windowHandle(), QPoint(110, 120));
    // The second point is (10, 20) to the child, so 110,120 shows that moves are reported in the
    // area's coordinates.
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "move 20,20", "move 110,120"}));
    EXPECT_TRUE(hover->isHovered());
}

TEST_F(HoverTest, TheCursorShapeHoldsOverChildren) {
    auto* child = new QWidget(area);
    hover->setCursor(Qt::BlankCursor);
    // The child has no cursor of its own and so takes its parent's.
    EXPECT_EQ(child->cursor().shape(), Qt::BlankCursor);
    hover->setCursor(Qt::ArrowCursor);
    EXPECT_EQ(area->cursor().shape(), Qt::ArrowCursor);
    hover->setCursor(std::nullopt);
    // The attribute tells a widget with a cursor of its own from one that inherits it, which the
    // shape alone could not.
    EXPECT_FALSE(area->testAttribute(Qt::WA_SetCursor));
}

// A widget whose leave handler reads its own state, as the flat buttons' recolouring does.
class SelfHovered : public QWidget {
    Q_OBJECT
public:
    SelfHovered(QWidget* parent, std::vector<std::string>& heard)
        : QWidget(parent), m_hover(new HoverArea(this)) {
        // Keeps a reference to the caller's list, which must outlive the widget.
        m_hover->onLeave([this, &heard] { heard.push_back("leave " + m_name); });
    }

private:
    // Destroyed before the QWidget base is, so a leave reported from the base's destructor would
    // read a dead string.
    std::string m_name = "self";
    HoverArea* m_hover;
};

TEST_F(HoverTest, AWidgetDeletedUnderThePointerIsNotCalledBackHalfDestroyed) {
    std::vector<std::string> selfHeard;
    auto* self = new SelfHovered(window.get(), selfHeard);
    self->setGeometry(210, 0, 90, 200);
    self->show();
    QTest::mouseMove(window->windowHandle(), QPoint(50, 50));
    QTest::mouseMove(window->windowHandle(), QPoint(250, 50));
    ASSERT_TRUE(self->underMouse());
    // Hidden, it is left while whole.
    self->hide();
    self->show();
    // Goes out and comes back in, so that the widget is under the pointer again when it is
    // deleted.
    QTest::mouseMove(window->windowHandle(), QPoint(50, 60));
    QTest::mouseMove(window->windowHandle(), QPoint(250, 60));
    ASSERT_TRUE(self->underMouse());
    EXPECT_EQ(selfHeard, (std::vector<std::string>{"leave self"}));
    delete self;
    // Still the one entry from hiding: the deletion itself reports no leave.
    EXPECT_EQ(selfHeard, (std::vector<std::string>{"leave self"}));
}

}  // namespace

#include "hover_area_test.moc"
