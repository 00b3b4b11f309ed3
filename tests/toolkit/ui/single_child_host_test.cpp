#include "toolkit/ui/single_child_host.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

namespace {

// The one child fills the host through resizes; a new one replaces it and the old one
// goes; one that went by other hands is not freed again.
TEST(SingleChildHost, KeepsOneChildFillingItAndLetsTheReplacedOneGo) {
    toolkit::SingleChildHost host;
    host.resize(200, 100);
    host.show();
    QPointer<QWidget> first = new QLabel("first");
    host.setChild(first);
    EXPECT_EQ(first->parentWidget(), &host);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 200, 100));
    host.resize(320, 180);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 320, 180));

    host.setChild(first);
    EXPECT_TRUE(first) << "the same child again is kept";

    auto* second = new QLabel("second");
    host.setChild(second);
    EXPECT_FALSE(first) << "the replaced child goes";
    EXPECT_EQ(host.child(), second);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 320, 180));

    delete second;
    EXPECT_EQ(host.child(), nullptr);
    host.setChild(new QLabel("third"));
    host.setChild(nullptr);
    EXPECT_EQ(host.child(), nullptr);
    EXPECT_TRUE(host.findChildren<QLabel*>().isEmpty());
}

}  // namespace
