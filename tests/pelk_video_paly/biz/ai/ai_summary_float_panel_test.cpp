/*
 * Puts the floating panel into a small real window and drives it with simulated mouse input.
 * Hovering is checked through the tip's visibility, parent and geometry, clicking through the
 * events the panel hands to its callback. Positions are compared in window coordinates, because
 * the tip is a child of the window while the buttons sit inside the panel.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_summary_float_panel.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <cmath>

#include "pelk_video_paly/utils/text_fit.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/support/app_font.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

namespace pelk {
namespace ai_summary_float_panel_test {

// The floating panel at the bottom right of a side panel sized window, the "返回播放位置"
// button 20 px from the window's right edge, so its tip is wider than the room the
// button leaves on its right.
class FloatPanelTest : public ::testing::Test {
protected:
    // Declared first so the font is pinned before the widgets are built and measured.
    QFont font = testenv::pinAppFont();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::vector<DocFloatEvent> events;
    // The window owns the panel as its Qt parent, so the raw pointer is valid only as long as
    // window is. The callback appends to events, which is declared earlier.
    AiSummaryFloatPanel* panel =
        new AiSummaryFloatPanel([this](DocFloatEvent e) { events.push_back(e); }, window.get());

    FloatPanelTest() {
        window->resize(354, 300);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(0x1E, 0x1F, 0x24));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        panel->adjustSize();
        // Needs the size settled by adjustSize. Whatever the panel measures, its right edge lands
        // at x 334 and its bottom edge at y 280.
        panel->move(354 - 20 - panel->width(), 300 - 20 - panel->height());
        window->show();
        // Parks the pointer in the far corner, so no test begins with a button already hovered.
        moveTo({5, 5});
    }
    void moveTo(QPoint at) {
        // The move goes to the native window rather than to a widget, so Qt itself works out which
        // widget is entered or left.
        QTest::mouseMove(window->windowHandle(), at);
        toolkit::drainPosted();
    }
    QPoint centreOf(QWidget* w) const { return w->mapTo(window.get(), w->rect().center()); }
};

TEST_F(FloatPanelTest, HoveringBackToPlayShowsItsTipCentredAboveItUnclippedAndLeavingHidesIt) {
    auto* button = panel->backPlay();
    EXPECT_EQ(button->size(), QSize(32, 32));
    moveTo(centreOf(button));
    ASSERT_TRUE(button->tipShown());
    QWidget* tip = button->tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parentWidget(), window.get()) << "on the window's overlay, not inside the panel";
    EXPECT_TRUE(tip->isVisible());

    const double textWidth = getTextWidth(QStringLiteral("返回播放位置"), 12, 400).width;
    const QRect buttonRect(button->mapTo(window.get(), QPoint(0, 0)), button->size());
    const QRect tipRect = tip->geometry();
    // The offset is negative when the text is wider than the button: a 72 px text gives (32 - 72)
    // / 2 = -20, so the tip starts 20 px left of it.
    EXPECT_NEAR(tipRect.left() - buttonRect.left(), (32 - textWidth) / 2, 1);
    EXPECT_NEAR(tipRect.center().x(), buttonRect.center().x(), 1) << "centred on the button";
    EXPECT_LT(tipRect.bottom(), buttonRect.top()) << "above it";
    EXPECT_GT(tipRect.right(), panel->geometry().right()) << "reaching past the panel, drawn all the same";
    testenv::screenshot(window.get(), "ai_float_tip");

    moveTo({5, 5});
    EXPECT_FALSE(button->tipShown());
    EXPECT_EQ(button->tip(), nullptr);
}

TEST_F(FloatPanelTest, EachButtonSendsItsEvent) {
    QTest::mouseClick(panel->backTop(), Qt::LeftButton);
    QTest::mouseClick(panel->backPlay(), Qt::LeftButton);
    EXPECT_EQ(events, (std::vector<DocFloatEvent>{DocFloatEvent::backTop, DocFloatEvent::backPlay}));
    EXPECT_EQ(panel->backTop()->tipText(), QString::fromUtf8("回到顶部"));
}

}  // namespace ai_summary_float_panel_test
}  // namespace pelk
