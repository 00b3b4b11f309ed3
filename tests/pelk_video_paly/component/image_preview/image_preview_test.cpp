/*
 * Opens the picture viewer over a plain window and checks fitting, buttons, failure texts,
 * stepping, zooming and closing. Pictures come from the fixture's fake server, and tests go
 * through open(), which starts the helper, waits until loading has ended and leaves two records:
 * loads, with the result of each finished load, and closed, which is done once the viewer has
 * closed. The helper is reached through static calls and drops a second show while a viewer is
 * open, so tests end by clicking their viewer shut. Throttle and toast times follow the test
 * clock, while loading needs real events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/component/image_preview/image_preview_function_bar.h"
#include "pelk_video_paly/component/image_preview/image_preview_helper.h"
#include "pelk_video_paly/component/image_preview/image_preview_viewer.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"

namespace {

using pelk::ImagePreviewHelper;
using pelk::ImagePreviewItem;
using pelk::ImagePreviewViewer;

QByteArray png(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage of a given size holds uninitialised pixels, so it has to be filled before it is
    // encoded.
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 1280 x 720 window over a stand-in cloud that serves a 4000 x 1000 picture, a
// 200 x 100 one and a thumbnail, and answers 404 for a missing one.
class ImagePreview : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [path, bytes] : std::vector<std::pair<std::string, QByteArray>>{
                 {"/img/wide.png", png({4000, 1000}, Qt::darkGreen)},
                 {"/img/small.png", png({200, 100}, Qt::blue)},
                 {"/img/thumb.png", png({40, 10}, Qt::gray)}}) {
            // The handler copies the bytes, because the list the loop walks over is gone by the
            // time a request comes in.
            cloud.server.route("GET", path, [bytes](const fake_cloud::HttpRequest&) {
                return fake_cloud::HttpAnswer{
                    .status = 200, .headers = {{"Content-Type", "image/png"}}, .body = bytes};
            });
        }
        cloud.server.route("GET", "/img/missing.png", [](const fake_cloud::HttpRequest&) {
            return fake_cloud::HttpAnswer{.status = 404, .body = "no"};
        });
        window->resize(1280, 720);
        window->show();
        // show() is given no window, so the helper has to be told here which one to open in,
        // before the first open().
        ImagePreviewHelper::setContext(window.get());
    }
    void TearDown() override {
        window.reset();
        // The toast is a single shared instance. Moving the clock past its lifetime lets one
        // raised by a test run out before the next test looks at it.
        testenv::clock().advance(pelk::Toast::kDefaultLifetimeMs + 500);
        toolkit::drainPosted();
    }

    // Without a thumbnail the item carries an empty string for it, not the bare server address.
    ImagePreviewItem item(const char* path, const char* thumbnail = nullptr) const {
        const QString base = QString::fromStdString(cloud.server.baseUrl());
        return {base + path, thumbnail ? base + thumbnail : QString(), QStringLiteral("picture.png")};
    }
    // Opens the viewer and waits until its first picture has loaded or failed.
    ImagePreviewViewer* open(std::vector<ImagePreviewItem> list, int index = 0) {
        pelk::ImagePreviewOptions options;
        // The callback writes into the fixture, so loads grows by one entry for each load that
        // ends, good or bad.
        options.onLoadFinish = [this](const ImagePreviewItem& shown, bool ok) {
            loads.emplace_back(shown, ok);
        };
        // The task from show() finishes when its viewer closes, or at once when the call is
        // dropped. Each open() replaces the earlier outcome, so closed speaks of the latest call
        // only.
        closed = probe::observe(ImagePreviewHelper::show(std::move(list), index, options));
        toolkit::drainPosted();
        // The newest: a viewer closed before goes only with the next deferred delete.
        const auto viewers = window->findChildren<ImagePreviewViewer*>();
        auto* viewer = viewers.isEmpty() ? nullptr : viewers.last();
        if (viewer) settled(viewer);
        return viewer;
    }
    // Returns on a decoded picture as well as on a failed one, so a test that needs one of the two
    // has to check status() itself.
    static void settled(ImagePreviewViewer* viewer) {
        testenv::detail::settleOnRealEvents(
            [viewer] { return viewer->status() != ImagePreviewViewer::Status::loading; }, 10000);
    }
    // The point is in the widget's own coordinates, which is why a bar button is clicked at the
    // centre of its own rect().
    static void click(QWidget* widget, QPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        toolkit::drainPosted();
    }

    testenv::CloudEnv cloud;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::vector<std::pair<ImagePreviewItem, bool>> loads;
    std::shared_ptr<probe::Outcome<void>> closed;
};

TEST_F(ImagePreview, AWidePictureFitsTheWindowLessItsMarginsAndOneViewerOpensAtATime) {
    auto* viewer = open({item("/img/wide.png"), item("/img/small.png")});
    ASSERT_TRUE(viewer);
    ASSERT_EQ(viewer->status(), ImagePreviewViewer::Status::decoded);
    EXPECT_EQ(viewer->maxSize(), QSize(940, 636));
    // The 4000 x 1000 picture is four times as wide as high, so the width of 940 decides: 940 / 4
    // = 235, well under the 636 allowed.
    EXPECT_EQ(viewer->fitSize(), QSize(940, 235));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_TRUE(loads[0].second);
    EXPECT_TRUE(ImagePreviewHelper::isImagePreviewHelperShowing());

    // The first viewer is still open, so this call must finish without adding a second one.
    auto second = probe::observe(ImagePreviewHelper::show({item("/img/small.png")}, 0));
    toolkit::drainPosted();
    EXPECT_TRUE(second->done) << "dropped at once";
    EXPECT_EQ(window->findChildren<ImagePreviewViewer*>().size(), 1);

    // A click on a bar button keeps it open; one on the picture closes it.
    ASSERT_TRUE(viewer->functionBar());
    auto* zoomIn = viewer->functionBar()->button("zoomIn");
    click(zoomIn, zoomIn->rect().center());
    EXPECT_FALSE(closed->done);
    click(viewer, viewer->rect().center());
    EXPECT_TRUE(closed->done);
    EXPECT_FALSE(ImagePreviewHelper::isImagePreviewHelperShowing());

    auto* again = open({item("/img/small.png")});
    ASSERT_TRUE(again) << "a new call opens once the viewer closed";
    // The small picture sits in the middle, so (5, 5) is a click beside it, which closes the
    // viewer too.
    click(again, {5, 5});
}

TEST_F(ImagePreview, AListOfOneHasNoSteppingControls) {
    auto* viewer = open({item("/img/small.png")});
    ASSERT_TRUE(viewer && viewer->functionBar());
    auto* bar = viewer->functionBar();
    EXPECT_FALSE(bar->button("previous"));
    EXPECT_FALSE(bar->button("next"));
    EXPECT_EQ(bar->dividers(), 1) << "only before copy and download";
    EXPECT_TRUE(bar->button("copy"));
    EXPECT_TRUE(bar->button("download"));
    // The bar sits centred 24 px above the bottom.
    EXPECT_EQ(bar->geometry().bottom() + 1, 720 - 24);
    // QRect::center() gives whole pixels, so the bar's centre may fall one pixel beside 640
    // depending on its width.
    EXPECT_NEAR(bar->geometry().center().x(), 640, 1);
    click(viewer, {5, 5});
}

TEST_F(ImagePreview, AMissingPictureSaysSoWithOrWithoutAThumbnail) {
    struct Case {
        const char* thumbnail;
        const char* text;
    };
    // With a thumbnail the text speaks of the large picture only, since the small one can still be
    // shown.
    for (const Case c : {Case{nullptr, "图片加载失败"}, Case{"/img/thumb.png", "高清大图加载失败"}}) {
        // Emptied each round, so the count of one below belongs to this round's load alone.
        loads.clear();
        auto* viewer = open({item("/img/missing.png", c.thumbnail)});
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->status(), ImagePreviewViewer::Status::failed);
        EXPECT_EQ(viewer->errorText(), QString::fromUtf8(c.text));
        EXPECT_FALSE(viewer->functionBar());
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_FALSE(loads[0].second);
        // The thumbnail is a load of its own and may still be missing when the large picture has
        // already failed, so it gets its own wait.
        if (c.thumbnail)
            testenv::detail::settleOnRealEvents([viewer] { return !viewer->thumbnail().isNull(); }, 10000);
        click(viewer, {5, 5});
        // Has to hold before the next round, whose show() would be dropped while this viewer was
        // still open.
        ASSERT_TRUE(closed->done);
    }
}

TEST_F(ImagePreview, NextStepsOnceAThrottleAndOnTheLastOneToastsKeepingTheZoom) {
    auto* viewer = open({item("/img/small.png"), item("/img/wide.png")});
    ASSERT_TRUE(viewer);
    // Zooms first, so that the identity checked after the switch shows a real reset.
    viewer->zoomIn();
    viewer->switchToNext();
    // The test clock has not moved since the first call, so this one falls inside the throttle.
    viewer->switchToNext();
    EXPECT_EQ(viewer->index(), 1);
    EXPECT_TRUE(viewer->transform().isIdentity()) << "a switch resets the zoom";
    EXPECT_FALSE(viewer->functionBar()) << "hidden until the next picture is decoded";
    settled(viewer);
    ASSERT_TRUE(viewer->functionBar());
    // Just past the throttle. Without this the next switchToNext() would be swallowed and no toast
    // would appear.
    testenv::clock().advance(ImagePreviewViewer::kSwitchThrottleMs + 1);

    viewer->zoomIn();
    const QTransform zoomed = viewer->transform();
    // Index 1 is the last of the two pictures, so this changes neither the picture nor the zoom
    // and only raises the toast.
    viewer->switchToNext();
    EXPECT_EQ(viewer->index(), 1);
    EXPECT_EQ(viewer->transform(), zoomed);
    ASSERT_TRUE(pelk::Toast::instance().current().has_value());
    EXPECT_EQ(pelk::Toast::instance().current()->text, "已经是最后一张图片了");
    click(viewer, {5, 5});
}

TEST_F(ImagePreview, ZoomingInThenOutGivesBackTheIdentity) {
    auto* viewer = open({item("/img/wide.png")});
    ASSERT_TRUE(viewer);
    // At scale 1 zoomOut() has nothing to undo and stays there, although a pinch or the wheel may
    // go below 1.
    viewer->zoomOut();
    EXPECT_TRUE(viewer->transform().isIdentity());
    viewer->zoomIn();
    EXPECT_DOUBLE_EQ(viewer->transform().m11(), 1.1);
    // The middle of the area stays put.
    EXPECT_EQ(viewer->transform().map(QPointF(640, 360)), QPointF(640, 360));
    viewer->zoomOut();
    EXPECT_TRUE(viewer->transform().isIdentity());

    // Three steps in and one out leave two: 1.1 x 1.1 x 1.1 = 1.331, then 1.331 / 1.1 = 1.21.
    for (int i = 0; i < 3; ++i) viewer->zoomIn();
    viewer->zoomOut();
    EXPECT_NEAR(viewer->transform().m11(), 1.21, 1e-9);
    EXPECT_NEAR(viewer->transform().map(QPointF(640, 360)).x(), 640, 1e-6);
    click(viewer, {5, 5});
}

// A pinch, from a touchpad (the platform's zoom gesture: each step a change of scale) or
// from a touch screen (each step a factor, about a point on the screen), scales the
// picture about the fingers within the picture's scale range, as the wheel does.
TEST_F(ImagePreview, PinchesAndTheWheelZoomAboutThePointerWithinTheScaleRange) {
    auto* viewer = open({item("/img/wide.png")});
    ASSERT_TRUE(viewer);
    const QPointF at(400, 300);
    // The platform gesture carries a change to add to 1, so the table's factor 1.5 is sent as 0.5
    // and the factor 0.1 as -0.9.
    const auto touchpad = [&](double change) {
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  viewer->mapToGlobal(at), change, {});
        QApplication::sendEvent(viewer, &event);
        return event.isAccepted();
    };
    const auto touchScreen = [&](double factor) {
        QPinchGesture gesture;
        gesture.setChangeFlags(QPinchGesture::ScaleFactorChanged);
        gesture.setScaleFactor(factor);
        // A pinch gesture gives its centre in screen coordinates, so the viewer's point is mapped
        // to global first.
        gesture.setCenterPoint(viewer->mapToGlobal(at));
        QGestureEvent event({&gesture});
        QApplication::sendEvent(viewer, &event);
        // A gesture event keeps acceptance for each gesture it carries, so the question is put for
        // this one.
        return event.isAccepted(&gesture);
    };
    // One wheel notch is an angle of 120 and stands for a factor of 1.1, so the notches are the
    // logarithm of the factor to base 1.1. A factor of 1.21 gives 240, and 1 / 1.1 gives -120.
    const auto wheel = [&](double factor) {
        QWheelEvent event(at, viewer->mapToGlobal(at), {},
                          {0, int(std::lround(std::log(factor) / std::log(1.1) * 120))}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer, &event);
        return true;
    };
    // 940 x 235 in 1280 x 720: from 235 / 720 of the window to five times the picture.
    const double lowest = 235.0 / 720;
    struct Case {
        const char* name;
        std::function<bool(double)> send;
        double first;   // a step from scale 1
        double second;  // then a step that goes past a limit
        double limit;
    };
    // The second step always overshoots from where the first ended: 1.5 x 10 = 15 is cut to 5, and
    // the wheel's 1.21 x 1.1^20, about 8.1, is cut to 5 as well.
    const std::vector<Case> cases = {
        {"touchpad in", [&](double f) { return touchpad(f - 1); }, 1.5, 10, 5},
        {"touchpad out", [&](double f) { return touchpad(f - 1); }, 0.5, 0.1, lowest},
        {"touch screen in", touchScreen, 2, 10, 5},
        {"touch screen out", touchScreen, 0.5, 0.1, lowest},
        {"wheel in", wheel, 1.1 * 1.1, std::pow(1.1, 20), 5},
        {"wheel out", wheel, 1 / 1.1, std::pow(1.1, -20), lowest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(viewer->transform().isIdentity());
        EXPECT_TRUE(c.send(c.first));
        EXPECT_NEAR(viewer->transform().m11(), c.first, 1e-9);
        EXPECT_NEAR(viewer->transform().m22(), c.first, 1e-9);
        // The point under the fingers stays under them.
        EXPECT_NEAR(viewer->transform().map(at).x(), at.x(), 1e-6);
        EXPECT_NEAR(viewer->transform().map(at).y(), at.y(), 1e-6);
        c.send(c.second);
        EXPECT_NEAR(viewer->transform().m11(), c.limit, 1e-9);
        // This holds at the limit only if the shift is worked out from the scale really applied,
        // not from the one asked for.
        EXPECT_NEAR(viewer->transform().map(at).x(), at.x(), 1e-6);
        // Back to scale 1 for the next case.
        viewer->zoomIn();
        while (viewer->transform().m11() > 1.1) viewer->zoomOut();
        // The last step starts from 1.1 or less and has to land on the exact identity, which the
        // next case asserts before it sends anything.
        viewer->zoomOut();
    }
    EXPECT_FALSE(closed->done) << "a pinch is no click";
    click(viewer, {5, 5});
}

TEST_F(ImagePreview, APinchBeforeThePictureIsDecodedChangesNothing) {
    auto* viewer = open({item("/img/missing.png")});
    ASSERT_TRUE(viewer);
    // Loading has ended here, so it is the lack of a decoded picture, not a pending load, that
    // makes the pinch do nothing.
    ASSERT_EQ(viewer->status(), ImagePreviewViewer::Status::failed);
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, {640, 360},
                              {640, 360}, viewer->mapToGlobal(QPointF(640, 360)), 0.5, {});
    QApplication::sendEvent(viewer, &event);
    EXPECT_TRUE(viewer->transform().isIdentity());
    click(viewer, {5, 5});
}

}  // namespace
