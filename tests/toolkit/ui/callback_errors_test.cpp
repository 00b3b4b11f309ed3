/*
 * Throws out of callbacks given to a tap recognizer, a hover area and a tween, then checks that
 * the error handler hears it once and that the callback runs again on later input. The fixture
 * installs a recording handler for the length of a test and owns the widget that the cases act on.
 * A separate test covers which exception types count as programming errors.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_env.h"
#include "tests/toolkit/ui/ui_test_support.h"
#include "toolkit/core/error_handler.h"
#include "toolkit/core/errors.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/tap_recognizer.h"
#include "toolkit/ui/tween.h"

namespace {

// Every error the toolkit's handler hears, with where it was caught; the handler of
// before is back when the case ends.
struct CallbackErrorsTest : ::testing::Test {
    CallbackErrorsTest() {
        toolkit::setErrorHandler(
            [this](const toolkit::ErrorDetails& d) { heard.push_back(d.context + ": " + d.text()); });
        area->setGeometry(0, 0, 200, 200);
        area->show();
    }
    ~CallbackErrorsTest() override { toolkit::setErrorHandler(saved); }

    // Read as a member initialiser, so it takes the handler in force before the constructor body
    // replaces it. The destructor body restores it while the list of messages still exists, so the
    // recording lambda is not left installed with a dangling this.
    const toolkit::ErrorHandler saved = toolkit::errorHandler();
    std::vector<std::string> heard;
    std::unique_ptr<QWidget> window = uitest::makeWindow(QSize(300, 200));
    // Owned by the window, which deletes it.
    QWidget* area = new QWidget(window.get());
};

TEST_F(CallbackErrorsTest, AnExceptionOutOfAViewCallbackReachesTheHandlerAndTheViewGoesOn) {
    struct Case {
        const char* name;
        // Makes the callback throw once, then fire again; how often it ran.
        std::function<int(CallbackErrorsTest&)> run;
        // The one message expected, made of the context and the exception's text; the later runs
        // must add nothing to it.
        std::string heard;
    };
    const Case cases[] = {
        {"a tap",
         [](CallbackErrorsTest& t) {
             auto* tap = new toolkit::TapRecognizer(t.area);
             int runs = 0;
             // The count goes up before the throw, so a run that fails is counted too: two clicks
             // give 2, with only the first one throwing.
             tap->onTap([&runs](QPoint) {
                 if (++runs == 1) throw std::runtime_error("tap failed");
             });
             QTest::mouseClick(t.area, Qt::LeftButton);
             QTest::mouseClick(t.area, Qt::LeftButton);
             // The callback refers to the local count, so the recognizer goes before that count
             // does.
             delete tap;
             return runs;
         },
         "while handling a tap: tap failed"},
        {"a hover",
         [](CallbackErrorsTest& t) {
             auto* hover = new toolkit::HoverArea(t.area);
             int runs = 0;
             hover->onMove([&runs](QPointF) {
                 if (++runs == 1) throw std::runtime_error("hover failed");
             });
             QTest::mouseMove(t.window->windowHandle(), QPoint(50, 60));
             // A different point from the one before, so that this is a second move.
             QTest::mouseMove(t.window->windowHandle(), QPoint(70, 60));
             delete hover;
             return runs;
         },
         "while handling a hover: hover failed"},
        {"a tween tick",
         [](CallbackErrorsTest& t) {
             toolkit::Tween tween(t.area, 100);
             int runs = 0;
             tween.onValue([&runs](double) {
                 if (++runs == 1) throw std::runtime_error("tick failed");
             });
             tween.forward();
             // Twice the tween's 100 ms, so it runs to its end within this one call on the test
             // clock.
             testenv::clock().advance(200);
             return runs;
         },
         "while running a tween: tick failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // A lower bound, since a tween may tick more than twice on its way.
        EXPECT_GE(c.run(*this), 2);
        EXPECT_EQ(heard, std::vector<std::string>{c.heard});
    }
}

TEST(ErrorDetails, ProgrammingErrorsAreToldFromFailures) {
    // Wraps the exception with an empty context, as only its type matters here.
    const auto programming = [](std::exception_ptr e) {
        return toolkit::ErrorDetails{e, ""}.isProgrammingError();
    };
    EXPECT_TRUE(programming(std::make_exception_ptr(toolkit::TypeError("a list"))));
    EXPECT_TRUE(programming(std::make_exception_ptr(std::invalid_argument("negative"))));
    // Something thrown that is not a std::exception counts as a programming error as well.
    EXPECT_TRUE(programming(std::make_exception_ptr(std::string("thrown text"))));
    EXPECT_FALSE(programming(std::make_exception_ptr(std::runtime_error("no network"))));
    EXPECT_FALSE(programming(std::make_exception_ptr(toolkit::FormatError("not JSON"))));
}

}  // namespace
