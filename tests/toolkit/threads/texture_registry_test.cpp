/*
 * Checks the meeting point between frame producers and the views that show them. A producer
 * registers a slot, then publishes images or sets a GL source under its id; views subscribe to
 * that id and are told on a later turn of the loop, with several changes merged into one notice.
 * Sizes go the other way: views report how large they show a slot, and the producer's listener
 * hears the largest at once. The registry is one process-wide instance, so tests keep apart by
 * registering ids of their own.
 */
#include "toolkit/texture/texture_registry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>
#include <vector>

#include "tests/support/test_env.h"
#include "toolkit/core/singletons.h"

using toolkit::TextureRegistry;

namespace {

QImage filled(Qt::GlobalColor color) {
    QImage image(4, 4, QImage::Format_RGBX8888);
    // One colour throughout, so reading a single pixel is enough to tell which frame a view got.
    image.fill(color);
    return image;
}

TEST(TextureRegistry, ViewsSeeTheNewestFrameAndHearOncePerTurn) {
    auto& registry = TextureRegistry::instance();
    const auto id = registry.registerTexture();
    int heard = 0;
    auto sub = registry.onFrameAvailable(id, [&] { ++heard; });
    EXPECT_TRUE(registry.latestFrame(id).isNull());

    // Both frames are counted, but they fall into one turn: the listener hears once and finds the
    // blue one.
    registry.publishFrame(id, filled(Qt::red));
    registry.publishFrame(id, filled(Qt::blue));
    EXPECT_EQ(heard, 0) << "told inside publish";
    testenv::clock().flush();

    EXPECT_EQ(heard, 1);
    EXPECT_EQ(registry.frameCount(id), 2u);
    EXPECT_EQ(registry.latestFrame(id).pixelColor(0, 0), QColor(Qt::blue));
}

TEST(TextureRegistry, IdsNeverRepeatAndAGoneSlotTakesNothing) {
    auto& registry = TextureRegistry::instance();
    const auto first = registry.registerTexture();
    registry.unregisterTexture(first);
    // Drops the process-wide instance, so the reference above must not be used from here on and
    // instance() is asked again. The new registry must still not hand out the first id a second
    // time.
    toolkit::Singletons::resetAll();
    const auto second = TextureRegistry::instance().registerTexture();
    EXPECT_NE(first, second);

    // An old id is accepted without effect: the frame is not stored, and subscribing gives an
    // inactive subscription.
    TextureRegistry::instance().publishFrame(first, filled(Qt::red));
    EXPECT_TRUE(TextureRegistry::instance().latestFrame(first).isNull());
    EXPECT_FALSE(TextureRegistry::instance().onFrameAvailable(first, [] {}).isActive());
}

TEST(TextureRegistry, ACancelledListenerHearsNothingMore) {
    auto& registry = TextureRegistry::instance();
    const auto id = registry.registerTexture();
    int heard = 0;
    auto sub = registry.onFrameAvailable(id, [&] { ++heard; });
    sub.cancel();
    registry.publishFrame(id, filled(Qt::red));
    testenv::clock().flush();
    EXPECT_EQ(heard, 0);
}

// Draws nothing; the test needs only its identity and its reference count.
class RecordingGlSource : public toolkit::GlFrameSource {
public:
    void initializeGl(void* (*)(void*, const char*), void*) override {}
    void renderGl(int, int, int) override {}
    void releaseGl() override {}
};

TEST(TextureRegistry, AGlSourceIsKeptPerSlotAndItsFramesReachListeners) {
    auto& registry = TextureRegistry::instance();
    const auto id = registry.registerTexture();
    const auto other = registry.registerTexture();
    int heard = 0;
    auto sub = registry.onFrameAvailable(id, [&] { ++heard; });
    EXPECT_EQ(registry.glSource(id), nullptr);

    auto source = std::make_shared<RecordingGlSource>();
    registry.setGlSource(id, source);
    EXPECT_EQ(registry.glSource(id), source);
    EXPECT_EQ(registry.glSource(other), nullptr);
    testenv::clock().flush();
    EXPECT_EQ(heard, 1) << "views must repaint to switch to the GL path";

    // A GL source hands over no image: its frames come only as a notification.
    registry.notify(id);
    // Two notices within one turn reach the listener as one, so heard goes from 1 to 2.
    registry.notify(id);
    EXPECT_EQ(heard, 1) << "told inside notify";
    testenv::clock().flush();
    EXPECT_EQ(heard, 2);
    // Only published images are counted, and this slot has had none.
    EXPECT_EQ(registry.frameCount(id), 0u);

    // Taking the source away is a change for the views too, so it brings a notice of its own.
    registry.setGlSource(id, nullptr);
    testenv::clock().flush();
    EXPECT_EQ(registry.glSource(id), nullptr);
    EXPECT_EQ(heard, 3);

    registry.setGlSource(id, source);
    // Comes before any flush, so the notice from setting the source is still waiting and must be
    // dropped with the slot.
    registry.unregisterTexture(id);
    EXPECT_EQ(registry.glSource(id), nullptr);
    registry.notify(id);
    testenv::clock().flush();
    EXPECT_EQ(heard, 3) << "a gone slot tells nobody";
    // Only the test's own pointer is left.
    EXPECT_EQ(source.use_count(), 1) << "a gone slot keeps no source alive";
}

// The engine renders on threads of its own.
TEST(CrossThreadTextures, FramesPublishedFromOtherThreadsReachTheUiThread) {
    auto& registry = TextureRegistry::instance();
    const auto id = registry.registerTexture();
    int heard = 0;
    auto sub = registry.onFrameAvailable(id, [&] { ++heard; });
    std::vector<std::thread> producers;
    for (int t = 0; t < 3; ++t) {
        producers.emplace_back([&registry, id] {
            for (int i = 0; i < 200; ++i) registry.publishFrame(id, filled(Qt::green));
        });
    }
    // Joining first means the count is final when it is read: 3 threads with 200 frames each make
    // 600.
    for (auto& p : producers) p.join();
    QCoreApplication::processEvents();
    testenv::clock().flush();
    // How many notices the 600 frames merge into depends on thread timing, so only the lower bound
    // is certain.
    EXPECT_GE(heard, 1);
    EXPECT_EQ(registry.frameCount(id), 600u);
    EXPECT_EQ(registry.latestFrame(id).pixelColor(0, 0), QColor(Qt::green));
}

}  // namespace

TEST(TextureRegistry, TheProducerHearsTheLargestSizeAnyViewShows) {
    auto& registry = TextureRegistry::instance();
    const auto id = registry.registerTexture();
    // Only the addresses of these two matter: each one identifies a view, so they have to be
    // separate objects.
    const int window = 0;
    const int fullScreen = 0;
    registry.setShownSize(id, &window, QSize(640, 360));
    std::vector<QSize> heard;
    registry.setShownSizeListener(id, [&](QSize size) { heard.push_back(size); });
    ASSERT_EQ(heard, std::vector<QSize>{QSize(640, 360)}) << "a view that came first is heard at once";

    struct Step {
        const void* view;
        QSize size;
        // What this step alone must bring, as the list is cleared before each one; empty means the
        // producer hears nothing.
        std::vector<QSize> heard;
    };
    const Step steps[] = {
        {&fullScreen, QSize(1920, 1080), {QSize(1920, 1080)}},
        {&window, QSize(800, 450), {}},  // the full-screen view is still the largest
        {&fullScreen, QSize(), {QSize(800, 450)}},
        {&window, QSize(), {QSize()}},  // no view shows it any more
    };
    for (const auto& step : steps) {
        heard.clear();
        // The listener is called inside this call, so no flush is needed. An empty size withdraws
        // the view: without the full screen the largest is 800x450, and without the window none is
        // left.
        registry.setShownSize(id, step.view, step.size);
        EXPECT_EQ(heard, step.heard) << step.size.width() << "x" << step.size.height();
    }
}
