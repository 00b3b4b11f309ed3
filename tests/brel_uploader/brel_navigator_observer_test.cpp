/*
 * Checks how route changes become pages. The observer works out a page name from the route and the
 * one below it, and its pushes and pops move the page stack of the process-wide monitor, which the
 * second test reads back.
 */
#include "brel_uploader/brel_navigator_observer.h"

#include <gtest/gtest.h>

#include "high_available/performance.h"
#include "high_available/upload_data.h"

using brel::BrelNavigatorObserver;
using brel::RouteInfo;

namespace {

// A route's own name wins, query included. Without one, the name is the previous route's name,
// "/_/" and the new route's type; an unnamed or absent previous route adds nothing, so its type
// "X" never shows.
TEST(BrelNavigatorObserver, NamesPagesByRouteOrByThePreviousRouteAndType) {
    struct Case {
        const char* name;
        RouteInfo route;
        std::optional<RouteInfo> previous;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"named", {"/player?fid=1", "PageRoute"}, RouteInfo{"/", "PageRoute"}, "/player?fid=1"},
        {"unnamed over a named",
         {std::nullopt, "DialogRoute"},
         RouteInfo{"/player", "PageRoute"},
         "/player/_/DialogRoute"},
        {"unnamed over an unnamed",
         {std::nullopt, "DialogRoute"},
         RouteInfo{std::nullopt, "X"},
         "/_/DialogRoute"},
        {"unnamed first", {std::nullopt, "PopupRoute"}, std::nullopt, "/_/PopupRoute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BrelNavigatorObserver::pageName(c.route, c.previous), c.expected);
    }
}

TEST(BrelNavigatorObserver, PushesAndPopsThePageStack) {
    auto& monitor = ha::Performance::instance();
    monitor.init({});
    auto& observer = BrelNavigatorObserver::singleInstance();
    observer.didPush({"/player", "PageRoute"}, std::nullopt);
    observer.didPush({std::nullopt, "DialogRoute"}, RouteInfo{"/player", "PageRoute"});

    const auto current = monitor.pageInfoCenter().getCurPageInfo();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name, "/player/_/DialogRoute");
    EXPECT_EQ(current->position, 2);
    EXPECT_FALSE(current->identifier.empty());
    // One page update for each of the two pushes, counted before the pop.
    EXPECT_EQ(monitor.dataCenter().history(typeid(ha::PageUpdateData)).size(), 2u);

    observer.didPop({std::nullopt, "DialogRoute"}, RouteInfo{"/player", "PageRoute"});
    EXPECT_EQ(monitor.pageInfoCenter().getCurPageInfo()->name, "/player");
}

}  // namespace
