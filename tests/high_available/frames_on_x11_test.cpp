/*
 * Checks frame measurement on a real X11 window with the system clock instead of the test clock.
 * Views paint slowly, queue work or scroll, and the binding's measurements are read back from the
 * monitor's history. How many frames a window draws while it opens is not fixed, so cases first
 * let it settle, note the history's size and then look at what is added. Durations are checked as
 * bounds, as real time is not exact. Input comes from Qt's test events or, for the wheel, from
 * xdotool.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>
#include <set>

#include "high_available/binding/brel_performance_binding.h"
#include "high_available/frame/frame_data.h"
#include "tests/high_available/support/monitor_env.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/time/clock.h"
#include "toolkit/ui/virtual_list.h"

using namespace ha;
using namespace monitorenv;

namespace {

// Keeps the CPU busy for `ms` of real time: work that takes that long, as a slow
// paint or a slow task would.
void busyFor(int ms) {
    // Uses the standard steady clock, so neither the toolkit's clock source nor a change of system
    // time affects the length. The loop handles no events, so the calling thread is blocked as by
    // real work.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
    }
}

// Paints for as long as it is told to, and may queue work from its paint.
class SlowView : public QWidget {
public:
    int paintMs = 0;
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::darkBlue);
        busyFor(paintMs);
        // Empties the hook before calling it, so it runs in a single paint even when the window
        // repaints.
        if (onPaint) std::exchange(onPaint, nullptr)();
    }
};

// Real frames of a real window on the X server, timed on the system clock.
class FramesOnX : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp() at once, but TearDown() still runs; that is why it has to
        // cope with an unset binding and clock.
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs the X server of Xvfb (QT_QPA_PLATFORM=xcb under xvfb-run -a)";
        // A null source selects the system clock. The test clock it replaces is kept for
        // TearDown(), and the switch comes before the monitor starts so that its times share one
        // clock.
        m_fake = toolkit::Clock::install(nullptr);
        monitor().init({});
        m_binding = std::make_unique<BrelPerformanceBinding>();
        pushPage("/");
    }
    void TearDown() override {
        m_binding.reset();
        if (m_fake) toolkit::Clock::install(m_fake);
    }

    void showAndSettle(QWidget& window) {
        window.show();
        // A failed assertion here leaves this helper, not the case that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    // Lets the window draw whatever it still owes.
    void settle() {
        // Waits in steps of 50 ms until one passes without a new frame, and gives up after ten so
        // that a window that keeps repainting cannot hang the case.
        for (int i = 0; i < 10; ++i) {
            const auto before = history<RawFrameData>().size();
            QTest::qWait(50);
            if (history<RawFrameData>().size() == before) return;
        }
    }
    void waitUntil(const std::function<bool()>& done) {
        testenv::detail::settleOnRealEvents(done, 5000);
        ASSERT_TRUE(done());
    }
    void click(QWidget& window) {
        // Goes through the native window handle, which exists once the window has been shown;
        // processEvents() then delivers the queued click.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
    }

    toolkit::TimeSource* m_fake = nullptr;
    std::unique_ptr<BrelPerformanceBinding> m_binding;
};

TEST_F(FramesOnX, ASlowPaintIsMeasuredWholeAndOpensAJankWindow) {
    SlowView view;
    view.resize(400, 300);
    showAndSettle(view);
    // Sampling starts with the first pointer down on the page; without this click the slow frame
    // would be measured but never become jank data.
    click(view);
    settle();
    const auto before = history<RawFrameData>().size();

    // 40 ms lies above the jank limit of two frame intervals, about 33 ms. The paint itself cannot
    // take less, which makes 40000 µs a firm lower bound.
    view.paintMs = 40;
    view.update();
    waitUntil([&] { return history<RawFrameData>().size() > before; });

    const auto frames = history<RawFrameData>();
    EXPECT_GE(frames.back()->durationUs, 40000);
    ASSERT_FALSE(history<JankData>().empty());
    EXPECT_GE(history<JankData>().back()->durationUs, 40000);
}

TEST_F(FramesOnX, WorkQueuedFromAPaintDoesNotCountIntoItsFrame) {
    SlowView view;
    view.resize(400, 300);
    showAndSettle(view);
    bool ran = false;
    view.onPaint = [&ran] {
        // The task runs from the event loop after the paint has returned. Waiting for `ran` as
        // well as for the frame ensures that the 40 ms were really spent before the duration is
        // checked.
        toolkit::post([&ran] {
            busyFor(40);
            ran = true;
        });
    };
    const auto before = history<RawFrameData>().size();
    view.update();
    waitUntil([&] { return ran && history<RawFrameData>().size() > before; });

    const auto frames = history<RawFrameData>();
    // Index `before` is the first frame added after the update. Had the queued work been counted,
    // it would last at least 40000 µs.
    EXPECT_LT(frames[before]->durationUs, 40000);
}

TEST_F(FramesOnX, OneWidgetUpdateIsOneFrame) {
    QWidget window;
    window.resize(400, 300);
    auto* label = new QLabel("一帧", &window);
    label->setGeometry(10, 10, 200, 40);
    showAndSettle(window);

    const auto before = history<RawFrameData>().size();
    label->setText("两帧");
    waitUntil([&] { return history<RawFrameData>().size() > before; });
    // The wait above ends at the first new frame; settling gives a surplus second one time to
    // appear before the exact count.
    settle();
    EXPECT_EQ(history<RawFrameData>().size(), before + 1);
}

TEST_F(FramesOnX, WheelScrollingAListChangesItsOffsetsInTheFrameData) {
    QWidget window;
    window.resize(600, 500);
    auto* list = new toolkit::VirtualList(&window);
    list->setGeometry(0, 0, 600, 500);
    list->setFixedExtent(40);
    list->setBuilder(
        [](int index, QWidget* parent) { return new QLabel(QString("第 %1 行").arg(index), parent); });
    // 500 rows of 40 pixels make 20000 pixels in a viewport of 500, so three wheel steps cannot
    // reach the end.
    list->setCount(500);
    showAndSettle(window);

    const QPoint centre = window.mapToGlobal(QPoint(300, 250));
    const auto xdotool = [](const QStringList& args) {
        ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
    };
    // xdotool works in screen coordinates, hence mapToGlobal(). The pointer must rest over the
    // list, as the wheel acts on what lies beneath it.
    xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
    // Button 1 is the pointer down that opens sampling; button 5 below is one wheel step down on
    // X11.
    xdotool({"click", "1"});
    settle();
    // One wheel step at a time: xdotool blocks this thread while it runs, so steps sent
    // together would all be handled in one frame.
    for (int step = 0; step < 3; ++step) {
        const double before = list->offset();
        xdotool({"click", "5"});
        waitUntil([&] { return list->offset() > before; });
        settle();
    }

    const auto frames = history<FrameData>();
    ASSERT_FALSE(frames.empty());
    // Distinct offsets in ascending order. The list moves down throughout, so the largest is the
    // latest and must equal where the list now stands.
    std::set<double> positions;
    for (const auto& f : frames) {
        ASSERT_TRUE(f->offsets.has_value());
        ASSERT_EQ(f->offsets->size(), 1u);
        positions.insert(f->offsets->begin()->second);
    }
    EXPECT_GT(positions.size(), 1u) << "frames " << frames.size() << ", first at " << *positions.begin()
                                    << ", list at " << list->offset();
    EXPECT_EQ(*positions.rbegin(), list->offset());
}

}  // namespace
