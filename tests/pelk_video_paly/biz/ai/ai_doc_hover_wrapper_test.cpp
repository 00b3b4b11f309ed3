/*
 * Checks the hover highlight and the press ripple that AiDocHoverWrapper paints under the buttons
 * it holds. The fixture puts widgets on a window of known colour, moves the pointer through the
 * native window and reads pixels from a grab of it. Expected colours come from blend() and are
 * compared with a small tolerance, while hoveredButton() and splashButton() tell which button the
 * surface tracks. The ripple runs on the test clock. The last test covers the wrapper following
 * its child's visibility and taking no room of its own.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_doc_hover_wrapper.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QWindow>
#include <functional>

#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_float_panel.h"
#include "pelk_video_paly/biz/document/ai_doc_export_panel.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/support/app_font.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

namespace pelk {
namespace ai_doc_hover_wrapper_test {

const QColor kBackground(0x1E, 0x1F, 0x24);

// `over` at `alpha` on `under`, as the raster engine blends it (within a unit).
QColor blend(const QColor& under, const QColor& over) {
    // White at alpha 20 over a red value of 0x1E, or 30: a is 20/255, about 0.078, so the result
    // is 30 + 225 * 0.078, rounded to 48. Adding 0.5 makes the integer cast round instead of cut.
    const double a = over.alphaF();
    const auto mix = [a](int u, int o) { return int(u + (o - u) * a + 0.5); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                  mix(under.blue(), over.blue()));
}
void expectNear(const QColor& actual, const QColor& expected) {
    // Two units of slack cover rounding differences between blend() and the painting, far less
    // than the 17 or so units that a highlight adds.
    EXPECT_NEAR(actual.red(), expected.red(), 2) << actual.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), 2) << actual.name().toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), 2) << actual.name().toStdString();
}

// A button that paints an opaque red square in its middle and nothing around it.
class RedCore : public QWidget {
public:
    // The fixed size keeps the probe points valid: red covers x 20 to 39 and y 6 to 17, so (30,
    // 12) is red and (5, 12) shows what lies beneath.
    RedCore() { setFixedSize(60, 24); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(20, 6, 20, 12), Qt::red); }
};

// The members are public because the makers in the host table call showAt() through a
// HoverWrapperTest reference, which protected access would not allow.
class HoverWrapperTest : public ::testing::Test {
public:
    QFont font = testenv::pinAppFont();
    // Declared after the font, and so created after it is pinned, since members are initialised in
    // the order of their declaration.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    HoverWrapperTest() {
        window->resize(360, 260);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, kBackground);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
    }
    void showAt(QWidget* w, QPoint at) {
        // The window takes ownership here, so tests never delete what they place. Setting a parent
        // also hides a widget, which is why show() has to follow. At the end the pointer is parked
        // near the window's lower right corner, away from the widgets.
        w->setParent(window.get());
        w->adjustSize();
        w->move(at);
        w->show();
        window->show();
        moveTo({350, 250});
    }
    void moveTo(QPoint at) {
        // Sent to the native window and not to a widget, so that Qt itself works out which child
        // the pointer enters or leaves.
        QTest::mouseMove(window->windowHandle(), at);
        toolkit::drainPosted();
    }
    QPoint inWindow(QWidget* w, QPoint local) const { return w->mapTo(window.get(), local); }
    QColor pixel(QWidget* w, QPoint local) const {
        // Grabs the whole window, because the highlight belongs to the surface behind the button.
        // The point is used directly as an image pixel, so the two scales must be equal.
        return window->grab().toImage().pixelColor(inWindow(w, local));
    }
};

// Every button that stands on the surface: where its highlight shows (a point of the
// button away from its text or icon), on what it is drawn, and in which colour.
struct Host {
    const char* name;
    // Makes the host, places it in the window and returns the hovered button.
    std::function<QWidget*(HoverWrapperTest&, QWidget* window)> make;
    QPoint probe;
    QColor under;
    QColor ink;
};

TEST_F(HoverWrapperTest, EachButtonIsHighlightedUnderThePointerAndClearedWhenItLeaves) {
    const std::vector<Host> hosts = {
        {"section text button",
         [](HoverWrapperTest& t, QWidget*) -> QWidget* {
             auto* button = new AiTextButton(QStringLiteral("复制"));
             t.showAt(AiDocHoverWrapper::ofButton(button), {40, 40});
             return button;
         },
         {2, 12},
         kBackground,
         QColor(255, 255, 255, 20)},
        {"floating button",
         [](HoverWrapperTest& t, QWidget*) -> QWidget* {
             auto* button = new AiSummaryFloatButton(
                 [] {}, QStringLiteral("assets/images/video_player/video_player_panel_backtop.svg"),
                 QStringLiteral("回到顶部"));
             t.showAt(button, {40, 100});
             return button->face();
         },
         {16, 4},
         QColor(0x2B, 0x2C, 0x31),
         QColor(255, 255, 255, 18)},
        {"export menu row",
         [](HoverWrapperTest& t, QWidget*) -> QWidget* {
             auto* menu = new AiDocExportPanel;
             t.showAt(menu, {160, 40});
             return menu->row(2);
         },
         {60, 4},
         QColor(0x2B, 0x2C, 0x31),
         QColor(255, 255, 255, 20)},
    };
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.name);
        QWidget* button = host.make(*this, window.get());
        auto* surface = qobject_cast<AiDocHoverWrapper*>(button->parentWidget());
        // A button may sit several levels below its surface, so the search climbs until it meets a
        // wrapper.
        for (QWidget* w = button; !surface && w; w = w->parentWidget())
            surface = qobject_cast<AiDocHoverWrapper*>(w);
        ASSERT_NE(surface, nullptr);
        expectNear(pixel(button, host.probe), host.under);

        moveTo(inWindow(button, button->rect().center()));
        EXPECT_EQ(surface->hoveredButton(), button);
        expectNear(pixel(button, host.probe), blend(host.under, host.ink));

        // Leaving is tested for each host before the next is made, so no highlight is carried
        // over.
        moveTo({350, 250});
        EXPECT_EQ(surface->hoveredButton(), nullptr);
        expectNear(pixel(button, host.probe), host.under);
    }
    // The y position is 4 + 108 + 18 = 130, the middle of the fourth row, which has index 3.
    moveTo(inWindow(window->findChild<AiDocExportPanel*>(), {60, 4 + 3 * 36 + 18}));
    EXPECT_EQ(window->findChild<AiDocExportPanel*>()->hoveredRow(), 3);
    testenv::screenshot(window.get(), "ai_doc_hover_wrapper");
}

TEST_F(HoverWrapperTest, TheHighlightIsDrawnUnderTheButtonsOwnPaint) {
    auto* button = new RedCore;
    showAt(AiDocHoverWrapper::ofButton(button), {40, 40});
    moveTo(inWindow(button, {5, 12}));
    const QColor hover = blend(kBackground, QColor(255, 255, 255, 20));
    expectNear(pixel(button, {5, 12}), hover);
    expectNear(pixel(button, {30, 12}), QColor(Qt::red));
}

TEST_F(HoverWrapperTest, APressRipplesFromThePointAndFadesAfterTheRelease) {
    AiDocHoverWrapper::Ink ink;
    // With a transparent hover colour, a changed pixel can come from the ripple alone.
    ink.hover = QColor(0, 0, 0, 0);
    ink.splash = QColor(255, 255, 255, 60);
    auto* button = new RedCore;
    auto* surface = AiDocHoverWrapper::ofButton(button, ink);
    showAt(surface, {40, 40});
    const QColor rippled = blend(kBackground, ink.splash);

    moveTo(inWindow(button, {2, 12}));
    QTest::mousePress(button, Qt::LeftButton, {}, {2, 12});
    EXPECT_EQ(surface->splashButton(), button);
    // After a quarter of the growing time the circle around x = 2 has passed x = 4 but not reached
    // x = 57. The full time added next takes it to the far corner.
    testenv::clock().advance(AiDocHoverWrapper::kSplashGrowMs / 4);
    expectNear(pixel(button, {4, 12}), rippled);
    // Not yet at the far end.
    expectNear(pixel(button, {57, 12}), kBackground);
    testenv::clock().advance(AiDocHoverWrapper::kSplashGrowMs);
    expectNear(pixel(button, {57, 21}), rippled);

    QTest::mouseRelease(button, Qt::LeftButton, {}, {2, 12});
    testenv::clock().advance(AiDocHoverWrapper::kSplashFadeMs / 2);
    // Halfway through the fade the splash has half its alpha, 30 instead of 60.
    expectNear(pixel(button, {57, 21}), blend(kBackground, QColor(255, 255, 255, 30)));
    testenv::clock().advance(AiDocHoverWrapper::kSplashFadeMs / 2 + 20);
    EXPECT_EQ(surface->splashButton(), nullptr);
    expectNear(pixel(button, {57, 21}), kBackground);
}

TEST_F(HoverWrapperTest, TheWrapperShowsAndHidesWithItsChildAndAddsNoSpace) {
    // A section header's copy button, hidden until its task succeeds.
    auto* header = new AiSectionHeader(new QWidget);
    header->setFixedWidth(300);
    auto* copy = new AiTextButton(QStringLiteral("复制"));
    auto* other = new AiTextButton(QStringLiteral("导出文稿"));
    // Hidden before addAction() wraps it, so the new surface has to take over a state that was set
    // earlier.
    copy->hide();
    header->addAction(copy);
    header->addAction(other);
    showAt(header, {20, 40});
    auto* surface = qobject_cast<AiDocHoverWrapper*>(copy->parentWidget());
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isHidden()) << "hidden before it was wrapped";
    // The header keeps 12 pixels free on the right. `other` must end at 288 both with `copy`
    // hidden and with it shown, since `copy` stands to its left.
    const int rightEdge = 300 - 12;
    EXPECT_EQ(other->mapTo(header, QPoint(other->width(), 0)).x(), rightEdge);

    copy->show();
    toolkit::drainPosted();
    EXPECT_FALSE(surface->isHidden());
    // No margin of its own: the button stands where the header's row puts it.
    EXPECT_EQ(surface->width(), copy->width());
    EXPECT_EQ(copy->mapTo(header, QPoint(0, 0)).y(), (AiSectionHeader::kHeight - copy->height()) / 2);
    EXPECT_EQ(other->mapTo(header, QPoint(other->width(), 0)).x(), rightEdge);

    moveTo(inWindow(copy, copy->rect().center()));
    ASSERT_EQ(surface->hoveredButton(), copy);
    // The pointer does not move here, so hiding the button must by itself clear the hover.
    copy->hide();
    EXPECT_TRUE(surface->isHidden());
    EXPECT_EQ(surface->hoveredButton(), nullptr) << "a hidden button is under no pointer";
}

}  // namespace ai_doc_hover_wrapper_test
}  // namespace pelk
