/*
 * Checks how a widget tree is read from outside: what kind of thing a widget shows, whether a tree
 * shows any content, and how scrollable widgets are told apart and measured. The first two tests
 * run tables of small widgets or trees through one query each. The last builds a scroll area and a
 * virtual list side by side and asks both the same questions. Two local widget classes stand for
 * custom painting, one that declares its kind and one that does not.
 */
#include "toolkit/ui/widget_tree.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <memory>

#include "toolkit/ui/virtual_list.h"

namespace tree = toolkit::widget_tree;
using toolkit::RenderKind;

namespace {

// Answers with whatever kind and filled state it was given, so a table row can pose as a texture
// or an unloaded image without painting one. It takes no parent, so the tree cases attach it with
// setParent().
class Declared : public QWidget, public toolkit::PaintedContent {
public:
    Declared(RenderKind kind, bool filled) : m_kind(kind), m_filled(filled) {}
    RenderKind paintedKind() const override { return m_kind; }
    bool paintedFilled() const override { return m_filled; }

private:
    RenderKind m_kind;
    bool m_filled;
};

// It has no Q_OBJECT, so its meta-object still says QWidget. It must nevertheless be told from a
// plain widget: leaf here, container there.
class Painted : public QWidget {};

QPixmap pixmap() {
    QPixmap p(4, 4);
    p.fill(Qt::red);
    return p;
}

TEST(WidgetTree, TellsWhatEachWidgetShows) {
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        RenderKind kind;
        bool filled;
    };
    const Case cases[] = {
        {"plain widget", [] { return new QWidget; }, RenderKind::container, true},
        {"plain frame", [] { return new QFrame; }, RenderKind::container, true},
        {"custom widget", [] { return new Painted; }, RenderKind::leaf, true},
        {"label with text", [] { return new QLabel("文字"); }, RenderKind::text, true},
        {"empty label", [] { return new QLabel; }, RenderKind::text, false},
        {"label with a pixmap",
         [] {
             auto* l = new QLabel;
             l->setPixmap(pixmap());
             return l;
         },
         RenderKind::image, true},
        {"button with text", [] { return new QPushButton("播放"); }, RenderKind::text, true},
        {"icon button", [] { return new QPushButton; }, RenderKind::leaf, true},
        {"declared texture", [] { return new Declared(RenderKind::texture, true); }, RenderKind::texture,
         true},
        {"declared image not loaded", [] { return new Declared(RenderKind::image, false); },
         RenderKind::image, false},
    };
    for (const auto& c : cases) {
        // The factories return widgets without a parent, so the case owns its widget and deletes
        // it at the end of the round.
        std::unique_ptr<QWidget> w(c.make());
        const auto kind = tree::kindOf(w.get());
        EXPECT_EQ(kind.kind, c.kind) << c.name;
        EXPECT_EQ(kind.filled, c.filled) << c.name;
    }
}

TEST(WidgetTree, ContentIsAnImageNonEmptyTextOrATextureAmongVisibleWidgets) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> fill;
        bool content;
    };
    // An image counts as content even before it has loaded, while a label without text does not.
    // Custom painting that declares nothing does not count either.
    const Case cases[] = {
        {"nothing", [](QWidget*) {}, false},
        {"an empty label and a custom leaf",
         [](QWidget* r) {
             new QLabel(r);
             (new Painted())->setParent(r);
         },
         false},
        {"text deep down", [](QWidget* r) { new QLabel("标题", new QFrame(new QWidget(r))); }, true},
        {"an image not loaded yet",
         [](QWidget* r) { (new Declared(RenderKind::image, false))->setParent(r); }, true},
        {"a texture", [](QWidget* r) { (new Declared(RenderKind::texture, true))->setParent(r); }, true},
        {"text on a hidden page",
         [](QWidget* r) {
             auto* page = new QWidget(r);
             new QLabel("隐藏", page);
             // An explicit hide outlasts root.show(). The label was not hidden itself, but it is
             // not visible inside a hidden page.
             page->hide();
         },
         false},
    };
    for (const auto& c : cases) {
        QWidget root;
        // The tree is filled before the root is shown, because children added to a widget already
        // on show stay hidden until shown themselves.
        c.fill(&root);
        root.show();
        EXPECT_EQ(tree::showsContent(&root), c.content) << c.name;
    }
}

TEST(WidgetTree, ScrollablesAreScrollAreasAndTheVirtualListWithAStableIdentity) {
    QWidget root;
    auto* area = new QScrollArea(&root);
    auto* content = new QWidget;
    // Taller than the 200 px area, so the scroll bar has room to reach 120.
    content->resize(100, 3000);
    area->setWidget(content);
    area->resize(100, 200);
    auto* list = new toolkit::VirtualList(&root);
    list->setFixedExtent(40);
    list->setBuilder([](int, QWidget* parent) { return new QLabel("行", parent); });
    list->setCount(100);
    list->resize(300, 400);
    // Showing lays the area out and gives the scroll bar its range; setValue() clamps to that
    // range, so the scrolling comes after.
    root.show();

    EXPECT_TRUE(tree::isScrollable(area));
    EXPECT_TRUE(tree::isScrollable(list));
    EXPECT_FALSE(tree::isScrollable(content));

    area->verticalScrollBar()->setValue(120);
    list->jumpTo(80);
    EXPECT_EQ(tree::scrollPosition(area), 120.0);
    EXPECT_EQ(tree::scrollPosition(list), 80.0);

    const auto id = tree::scrollId(area);
    // Asking again gives the same id, and another scrollable gives a different one.
    EXPECT_EQ(tree::scrollId(area), id);
    EXPECT_NE(tree::scrollId(list), id);

    EXPECT_TRUE(tree::isAttached(area));
    area->hide();
    // A hidden widget counts as detached although it still has its parent, and so does null.
    EXPECT_FALSE(tree::isAttached(area));
    EXPECT_FALSE(tree::isAttached(nullptr));
}

}  // namespace
