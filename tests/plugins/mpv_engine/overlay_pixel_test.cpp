/*
 * Plays a clip in a small window with two translucent widgets on top and checks, for the OpenGL
 * view and the image view alike, what ends up on screen. The clip is paused and the window left to
 * settle, so that a grab of the screen and a grab of the view alone show the same frame. Chosen
 * pixels of the screen must then equal the picture, blended with a layer's fill where one lies
 * over it. Clicks sent to the window finally show which widget gets the pointer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "tests/plugins/mpv_engine/engine_fixture.h"
#include "tests/plugins/mpv_engine/test_media.h"
#include "tests/support/gl_video_policy.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/texture/shared_gl.h"
#include "toolkit/texture/texture_registry.h"
#include "vell_video_plugin/api/gl_texture_view.h"
#include "vell_video_plugin/api/texture_view.h"

using toolkit::Json;

namespace {

// A stand-in for what the video window lays over the picture (a control bar, a
// toast): a translucent fill that counts the presses it gets.
class TranslucentLayer : public QWidget {
public:
    TranslucentLayer(QColor fill, QWidget* parent) : QWidget(parent), m_fill(fill) {}
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        // Over whatever the window shows below, as the window's own layers paint.
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
    }
    // The base handler is not called: it would ignore the press, and Qt would then offer it to the
    // parent widget.
    void mousePressEvent(QMouseEvent*) override { ++presses; }

private:
    QColor m_fill;
};

// Counts the presses the video view itself gets.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) ++presses;
        // False lets the press go on to the view, so counting it changes nothing.
        return false;
    }
};

// `over` drawn with its alpha over `under`.
QColor blended(QColor over, QColor under) {
    // Weights the two colours by alpha out of 255. With alpha 128, a red of 255 over 100 gives
    // (255 * 128 + 100 * 127) / 255, about 177.8, rounded to 178.
    const auto mix = [&](int top, int bottom) {
        return qRound((top * over.alpha() + bottom * (255 - over.alpha())) / 255.0);
    };
    return {mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue())};
}

::testing::AssertionResult near(QColor actual, QColor expected) {
    // Largest difference allowed in each channel, out of 255; the channels are checked one by one,
    // not summed.
    constexpr int kTolerance = 6;
    if (std::abs(actual.red() - expected.red()) <= kTolerance &&
        std::abs(actual.green() - expected.green()) <= kTolerance &&
        std::abs(actual.blue() - expected.blue()) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.name().toStdString() << " where " << expected.name().toStdString() << " was expected";
}

// The two ways frames reach the window: the view kind each builds, and the picture
// alone as that view drew it.
struct VideoPath {
    const char* name;
    toolkit::GlVideoPolicy policy;
    std::function<QWidget*(std::int64_t texture, QWidget* parent)> makeView;
    // Casts the view to the kind that makeView of the same entry builds, so the two must be
    // changed together.
    std::function<QImage(QWidget& view)> picture;
};

// Lets GoogleTest print the path by name when a case fails.
std::ostream& operator<<(std::ostream& out, const VideoPath& path) {
    return out << path.name;
}

const VideoPath kVideoPaths[] = {
    {"OpenGl", toolkit::GlVideoPolicy::always,
     [](std::int64_t texture, QWidget* parent) { return new vell::GlTextureView(texture, parent); },
     [](QWidget& view) { return static_cast<vell::GlTextureView&>(view).grabFramebuffer(); }},
    {"Images", toolkit::GlVideoPolicy::never,
     [](std::int64_t texture, QWidget* parent) { return new vell::TextureView(texture, parent); },
     [](QWidget& view) { return view.grab().toImage(); }},
};

class MpvOverlayOnVideo : public ::testing::TestWithParam<VideoPath> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(EachPath, MpvOverlayOnVideo, ::testing::ValuesIn(kVideoPaths),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_P(MpvOverlayOnVideo, LayersOverThePlayingPictureBlendWithItAndTakeThePointerOnlyWhereDrawn) {
    if (!toolkit::sharedGlAvailable())
        GTEST_SKIP() << "needs a display with OpenGL (xvfb-run with QT_QPA_PLATFORM=xcb)";
    const auto& path = GetParam();
    // Set before the engine and the view are made, and undone after the fixture is gone, since
    // locals are destroyed in reverse order.
    const testenv::GlVideoPolicyScope policy(path.policy);
    enginetest::EngineFixture f(enginetest::mpvHarness());
    auto& textures = toolkit::TextureRegistry::instance();
    const auto player = f.create(testmedia::clips().silentClip);
    f.waitForEvent("initialized");

    // A window of the picture's shape: the video fills it, the layers lie on top.
    QWidget window;
    // 320x180 has the same 16:9 shape as the 1280x720 clip, so no black bars appear at the sampled
    // points.
    window.resize(320, 180);
    auto* video = path.makeView(player, &window);
    video->setGeometry(window.rect());
    PressCounter videoPresses;
    video->installEventFilter(&videoPresses);
    const QColor barFill(255, 0, 0, 128);
    const QColor toastFill(0, 0, 255, 200);
    // Sibling widgets stack in the order they are created, so the layers must be made after the
    // video to lie above it.
    auto* bar = new TranslucentLayer(barFill, &window);
    bar->setGeometry(0, 140, 320, 40);
    auto* toast = new TranslucentLayer(toastFill, &window);
    toast->setGeometry(110, 20, 100, 30);
    window.show();

    int wakes = 0;
    const auto frames = textures.onFrameAvailable(player, [&] { ++wakes; });
    f.call("play", Json{{"textureId", player}});
    // Waits for several frame notices, so the pause falls in running playback and not on a blank
    // start.
    f.runUntil([&] { return wakes >= 5; });
    // The number of events before the call, so that the wait for onPause can begin from there.
    const auto paused = f.events.size();
    f.call("pause", Json{{"textureId", player}});
    f.waitForEvent("onPause", paused);

    // What reached the X server once the window stopped changing, beside the picture alone.
    const auto screenNow = [&] {
        toolkit::drainPosted();
        QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage();
    };
    auto screen = screenNow();
    // exchange stores the new grab and hands back the one before it, while the right-hand side
    // refers to screen and so reads the new grab. The wait ends once two grabs in a row are
    // identical.
    f.runUntil([&] {
        auto next = screenNow();
        return std::exchange(screen, std::move(next)) == screen;
    });
    // Taken only after the screen has settled: an earlier grab could hold another frame than the
    // one shown.
    const auto picture = path.picture(*video);
    // The spots below are used as pixel positions in both images, which holds only if one window
    // unit is one screen pixel.
    ASSERT_EQ(screen.size(), QSize(320, 180));

    struct Spot {
        const char* what;
        QPoint at;
        QColor over;  // invalid: the picture shows as it is
    };
    // The bar covers y 140 to 179 and the toast x 110 to 209, y 20 to 49; the picture spots lie
    // outside both.
    const Spot spots[] = {
        {"bar", {40, 160}, barFill},     {"bar", {280, 150}, barFill},      {"toast", {160, 35}, toastFill},
        {"picture", {40, 60}, QColor()}, {"picture", {280, 100}, QColor()},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.what);
        const auto under = picture.pixelColor(spot.at);
        const auto shown = screen.pixelColor(spot.at);
        EXPECT_TRUE(near(shown, spot.over.isValid() ? blended(spot.over, under) : under));
    }
    // Samples 20 pixels along the middle row. Without at least five different colours, a blank
    // view could pass the blending checks above.
    std::set<QRgb> colours;
    for (int x = 0; x < 320; x += 16) colours.insert(picture.pixel(x, 90));
    EXPECT_GT(colours.size(), 4u) << "the picture is playing under the layers";

    // The click goes to the window and not to a widget, so Qt itself picks the receiver from the
    // position.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 160));
    EXPECT_EQ(bar->presses, 1) << "a click on the bar reaches the bar";
    EXPECT_EQ(videoPresses.presses, 0);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 100));
    EXPECT_EQ(bar->presses, 1);
    EXPECT_EQ(videoPresses.presses, 1) << "a click beside the bar reaches the video";

    f.call("dispose", Json{{"textureId", player}});
    f.call("releaseExtendChannel", Json{{"textureId", player}});
}
