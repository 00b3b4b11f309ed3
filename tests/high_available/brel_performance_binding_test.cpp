/*
 * Checks what the performance monitor is told when the binding passes on pointer input, painting
 * and application state from Qt. A recorder and a small window write words into one shared list,
 * so the order between the window's own work and the monitor's events can be compared directly.
 * The input and frame tests flush the test clock before they read the list; the state test reads
 * it right after the call.
 */
#include "high_available/binding/brel_performance_binding.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <string>
#include <typeindex>
#include <vector>

#include "high_available/performance.h"
#include "tests/support/test_env.h"

using namespace ha;

namespace {

// Everything the monitor hears from the binding, in order, as short words.
class Heard : public BaseRecorder {
public:
    explicit Heard(std::vector<std::string>& log)
        : BaseRecorder({typeid(UserInputEvent), typeid(RenderEvent), typeid(AppStatusEvent)}), m_log(log) {}
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override {
        if (auto* input = dynamic_cast<UserInputEvent*>(event.get())) {
            // Indexed by the numeric value of the pointer kind, so the words must stay in the
            // enum's order and a new kind needs a word here.
            const char* kinds[] = {"down", "move", "up", "cancel", "scroll", "other"};
            m_log.push_back(std::string("input ") + kinds[static_cast<int>(input->pointer.kind)]);
        } else if (auto* render = dynamic_cast<RenderEvent*>(event.get())) {
            if (render->kind == RenderEventType::beginFrame) {
                m_log.push_back("begin");
            } else {
                lastRoot = render->root;
                m_log.push_back("end");
            }
        } else if (auto* status = dynamic_cast<AppStatusEvent*>(event.get())) {
            m_log.push_back(status->kind == AppStatusEventType::appear ? "appear" : "disappear");
        }
    }
    // A QPointer turns null when the object is destroyed, so a late check sees null and not a
    // dangling pointer.
    QPointer<QObject> lastRoot;

private:
    std::vector<std::string>& m_log;
};

// A window that notes what it did with the input and when it painted.
class Surface : public QWidget {
public:
    explicit Surface(std::vector<std::string>& log) : m_log(log) { resize(120, 80); }

protected:
    void mousePressEvent(QMouseEvent*) override { m_log.push_back("window pressed"); }
    void mouseReleaseEvent(QMouseEvent*) override { m_log.push_back("window released"); }
    void paintEvent(QPaintEvent*) override { m_log.push_back("paint"); }

private:
    std::vector<std::string>& m_log;
};

// The order of the members matters: the recorder keeps a reference to the list, so the list is
// created first and destroyed last.
struct BindingTest : ::testing::Test {
    std::vector<std::string> log;
    Heard heard{log};
    BrelPerformanceBinding binding;
};

TEST_F(BindingTest, PointerInputReachesTheMonitorAfterTheWindowHandledIt) {
    Surface surface(log);
    surface.show();
    QCoreApplication::processEvents();
    testenv::clock().flush();
    // Showing the window already paints and may report frames, so those words are cleared before
    // the click.
    log.clear();

    // Through the window, as real input comes: the window hands it on to the widget.
    QTest::mouseClick(surface.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    testenv::clock().flush();

    // The click may bring the pointer there first: a move, which is input too.
    std::erase(log, "input move");
    // Both window words precede both input words: the monitor hears of the press only after the
    // release was handled too.
    EXPECT_EQ(log, (std::vector<std::string>{"window pressed", "window released", "input down", "input up"}));
}

TEST_F(BindingTest, AFrameBeginsBeforeItsPaintAndEndsAfterItWithItsWindow) {
    Surface surface(log);
    surface.show();
    QCoreApplication::processEvents();
    testenv::clock().flush();
    log.clear();

    surface.update();
    QCoreApplication::processEvents();
    testenv::clock().flush();

    const std::vector<std::string> frame{"begin", "paint", "end"};
    // Stops the test before begin() + 3 could run past the end. Only the first three words are
    // compared, as further frames may follow.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3), frame);
    ASSERT_TRUE(heard.lastRoot);
    EXPECT_TRUE(heard.lastRoot == &surface || heard.lastRoot == surface.windowHandle());
}

TEST_F(BindingTest, LifecycleBecomesAppearOrDisappear) {
    struct Case {
        Qt::ApplicationState state;
        std::vector<std::string> heard;
    };
    // Inactive must add no word at all: it counts neither as appearing nor as disappearing.
    const Case cases[] = {
        {Qt::ApplicationActive, {"appear"}},
        {Qt::ApplicationHidden, {"disappear"}},
        {Qt::ApplicationSuspended, {"disappear"}},
        {Qt::ApplicationInactive, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        binding.onApplicationStateChanged(c.state);
        EXPECT_EQ(log, c.heard) << c.state;
    }
}

TEST_F(BindingTest, ADisabledMonitorHearsNothing) {
    Performance::instance().init(PerformanceConfig{false, 1000});
    // This state gives "appear" in the test above, so an empty list here comes from the disabled
    // monitor.
    binding.onApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(log.empty());
}

}  // namespace
