/*
 * Checks an event registry that keeps callbacks per key and calls them within postEvent, the
 * newest first, until they are unregistered or the handler is disposed.
 */
#include "vell_video_plugin/component/foundation/video_event_handler.h"

#include <gtest/gtest.h>

using namespace vell;

TEST(VideoEventHandler, CallsTheNewestFirstAndKeepsOneOfEachCallback) {
    VideoEventHandler h;
    std::string order;
    auto a = makeVideoEventCallback([&](const std::any&) { order += "a"; });
    auto b = makeVideoEventCallback([&](const std::any&) { order += "b"; });
    // The payload must hold a std::string; any_cast would throw for a bare string literal, hence
    // std::string("c") below.
    auto c = makeVideoEventCallback([&](const std::any& v) { order += std::any_cast<std::string>(v); });
    EXPECT_TRUE(h.registerEvent("refresh", a));
    EXPECT_TRUE(h.registerEvent("refresh", b));
    EXPECT_TRUE(h.registerEvent("refresh", c));
    // Returns true but neither adds a second call nor moves a to the front: the order stays c, b,
    // a.
    EXPECT_TRUE(h.registerEvent("refresh", a));  // kept once
    EXPECT_FALSE(h.registerEvent("refresh", nullptr));
    h.postEvent("refresh", std::string("c"));
    EXPECT_EQ(order, "cba");
    EXPECT_TRUE(h.unregisterEvent("refresh", b));
    order.clear();
    h.postEvent("refresh", std::string("c"));
    EXPECT_EQ(order, "ca");
}

TEST(VideoEventHandler, UnregisterWithoutCallbackDropsTheKey) {
    VideoEventHandler h;
    int calls = 0;
    auto a = makeVideoEventCallback([&](const std::any&) { ++calls; });
    EXPECT_FALSE(h.unregisterEvent(VELLPlayerEvent::showLock));
    h.registerEvent(VELLPlayerEvent::showLock, a);
    // The same callback under a second key shows that dropping showLock leaves hidePanel
    // untouched.
    h.registerEvent(VELLPlayerEvent::hidePanel, a);
    EXPECT_TRUE(h.unregisterEvent(VELLPlayerEvent::showLock));
    h.postEvent(VELLPlayerEvent::showLock);
    EXPECT_EQ(calls, 0);
    h.registerEvent(VELLPlayerEvent::showLock, a);
    EXPECT_EQ(h.callbackCount(VELLPlayerEvent::showLock), 1u);
    h.postEvent(VELLPlayerEvent::hidePanel);
    EXPECT_EQ(calls, 1);
    h.dispose();
    h.postEvent(VELLPlayerEvent::hidePanel);
    EXPECT_EQ(calls, 1);
}
