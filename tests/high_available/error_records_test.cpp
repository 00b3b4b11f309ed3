/*
 * Checks which error records the monitor writes and that the error hooks installed before it keep
 * working. Errors enter in four ways: a store callback that throws while a view updates, a tap
 * callback that throws, an exception reported as uncaught, and an event pushed straight to the
 * monitor. The fixture installs its own handler and error view builder first and starts the
 * monitor after them, so the monitor wraps them. The cases then compare the "fluerr" records with
 * what the earlier hooks received.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/high_available/support/monitor_env.h"
#include "tests/support/test_env.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/error_handler.h"
#include "toolkit/core/errors.h"
#include "toolkit/store/reducer.h"
#include "toolkit/store/store.h"
#include "toolkit/store/store_connector.h"
#include "toolkit/ui/error_view.h"
#include "toolkit/ui/tap_recognizer.h"

using namespace monitorenv;

namespace {

struct Title {
    std::string text;
};
struct SetTitle {
    std::string text;
    // The old state is ignored: the action alone gives the new title.
    static Title handler(Title, const SetTitle& a) { return {a.text}; }
};

// A title view that cannot show an empty title.
class TitleView : public QWidget {
public:
    explicit TitleView(toolkit::Store<Title>& store) {
        resize(300, 40);
        m_connector.connect(
            store, [](const Title& t) { return t.text; },
            [this](const std::string& text) {
                // Throws before the assignment, so `shown` keeps the last title that could be
                // displayed.
                if (text.empty()) throw std::runtime_error("the title is empty");
                shown = text;
            });
    }
    std::string shown;

private:
    toolkit::StoreConnector<std::string> m_connector{this};
};

// Installs the hooks that stand for feature code before the monitor starts, and puts
// back the toolkit's own when the case ends.
struct ErrorRecordsTest : ::testing::Test {
    void SetUp() override {
        toolkit::setErrorHandler([this](const toolkit::ErrorDetails& d) { handled.push_back(d.text()); });
        toolkit::setErrorViewBuilder([](const toolkit::ErrorDetails& d, QWidget* parent) -> QWidget* {
            return new QLabel(QString::fromStdString("出错: " + d.text()), parent);
        });
        // Must follow both hooks: a handler set after the start replaces the monitor's wrapper,
        // and its errors go unrecorded until the next route change.
        monitor().init({});
        pushPage("/");
        target.resize(100, 40);
        target.show();
    }
    void TearDown() override {
        settlePageTimers();
        // The installed handler captures this fixture, so it must not stay in place after the
        // case.
        toolkit::setErrorHandler(savedHandler);
        toolkit::setErrorViewBuilder(savedBuilder);
    }
    // Type code and message of each error record.
    std::vector<std::pair<std::string, std::string>> errors() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : records.records("fluerr")) out.emplace_back(r["w_type"], r["w_msg"]);
        return out;
    }
    // Replaces the tap callback and clicks at once. The click is delivered synchronously, so
    // records and handler calls can be checked as soon as this returns.
    void tapThrowing(std::function<void()> thrower) {
        tap.onTap([thrower](QPoint) { thrower(); });
        QTest::mouseClick(&target, Qt::LeftButton);
    }

    // Both are read while the fixture is constructed, before SetUp() replaces the hooks, so they
    // hold what TearDown() has to put back.
    const toolkit::ErrorHandler savedHandler = toolkit::errorHandler();
    const toolkit::ErrorViewBuilder savedBuilder = toolkit::errorViewBuilder();
    std::vector<std::string> handled;
    RecordsFile records;
    QWidget target;
    // Declared after `target`, so it is destroyed before the widget it points to.
    toolkit::TapRecognizer tap{&target};
};

using Records = std::vector<std::pair<std::string, std::string>>;

TEST_F(ErrorRecordsTest, AViewWhoseBuildThrowsShowsTheEarlierBuildersErrorViewInItsPlace) {
    toolkit::Store<Title> store(toolkit::typedReducers<Title, SetTitle>(), Title{"第一集"});
    TitleView view(store);
    view.show();
    ASSERT_EQ(toolkit::errorViewOf(&view), nullptr);

    // The empty title makes the connector's callback throw; the flush runs the pending update
    // before the view is examined.
    store.dispatch(SetTitle{""});
    testenv::clock().flush();
    auto* shown = qobject_cast<QLabel*>(toolkit::errorViewOf(&view));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "出错: the title is empty");
    EXPECT_EQ(shown->geometry(), view.rect());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(view.shown, "第一集");
    // The failure is a callback error too, as the handler installed before hears it.
    EXPECT_EQ(errors(),
              (Records{{"1", "Exception|the title is empty"}, {"0", "ErrorWidget|the title is empty"}}));
    // One failure gives two records, type 1 for the callback and type 0 for the error view, but
    // the earlier handler hears it once.
    EXPECT_EQ(handled, std::vector<std::string>{"the title is empty"});

    // A title that can be shown takes the error view away again, so a failed update does not
    // disable the view for good.
    store.dispatch(SetTitle{"第二集"});
    testenv::clock().flush();
    EXPECT_EQ(toolkit::errorViewOf(&view), nullptr);
    EXPECT_EQ(view.shown, "第二集");
}

TEST_F(ErrorRecordsTest, ATapCallbacksExceptionIsRecordedByKindAndStillReachesTheEarlierHandler) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        Records expected;
    };
    // The exception's type decides the record: runtime_error gives "1" and "Exception", while
    // TypeError and out_of_range give "2" and "Error".
    const Case cases[] = {
        {"a failure", [] { throw std::runtime_error("no network"); }, {{"1", "Exception|no network"}}},
        {"a value of the wrong kind",
         [] { throw toolkit::TypeError("not a map"); },
         {{"2", "Error|not a map"}}},
        {"a broken precondition", [] { throw std::out_of_range("index 7"); }, {{"2", "Error|index 7"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists grow across the loop, so they are emptied to let the counts below speak for a
        // single tap.
        handled.clear();
        records.clear();
        tapThrowing(c.thrower);
        EXPECT_EQ(errors(), c.expected);
        EXPECT_EQ(handled.size(), 1u);
    }
    // The window goes on: the next tap is handled as usual.
    int taps = 0;
    tap.onTap([&taps](QPoint) { ++taps; });
    QTest::mouseClick(&target, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(ErrorRecordsTest, AHandlerInstalledAfterStartUpIsWrappedFromTheNextRouteChange) {
    std::vector<std::string> feature;
    toolkit::setErrorHandler([&feature](const toolkit::ErrorDetails& d) { feature.push_back(d.text()); });
    // The feature's handler has replaced the monitor's wrapper, so this error reaches the feature
    // and leaves no record.
    tapThrowing([] { throw std::runtime_error("before the route change"); });
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(feature.size(), 1u);

    // The route change makes the monitor wrap whichever handler is installed now, here the
    // feature's.
    pushPage("/next");
    tapThrowing([] { throw std::runtime_error("after the route change"); });
    EXPECT_EQ(errors(), (Records{{"1", "Exception|after the route change"}}));
    EXPECT_EQ(feature.size(), 2u);
    // The replaced handler is not called any more: the feature chose not to pass on.
    EXPECT_TRUE(handled.empty());

    // Wrapped once: another route change does not wrap the wrapper again.
    popPage();
    records.clear();
    tapThrowing([] { throw std::runtime_error("once"); });
    // A second wrapper around the first would write two records for this one tap.
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(ErrorRecordsTest, AnUncaughtErrorIsRecordedOnlyWhileNoGuardedScopeIsInstalled) {
    // While this handler is installed it takes the uncaught errors, and the monitor records none.
    // It is kept so that it can be put back below.
    const auto guard = toolkit::uncaughtErrorHandler();
    toolkit::reportUncaught(std::make_exception_ptr(std::runtime_error("in the scope")));
    EXPECT_EQ(testenv::takeUncaughtErrors(), std::vector<std::string>{"in the scope"});
    EXPECT_TRUE(errors().empty());

    // With an empty handler nothing takes the error first, so it falls to the monitor. The saved
    // handler returns right after the report, so later errors are collected by the test
    // environment again.
    toolkit::setUncaughtErrorHandler({});
    toolkit::reportUncaught(std::make_exception_ptr(std::runtime_error("after the scope")));
    toolkit::setUncaughtErrorHandler(guard);
    EXPECT_EQ(errors(), (Records{{"2", "Error|after the scope"}}));
    EXPECT_EQ(records.records("fluerr")[0]["stack"], "");
}

TEST_F(ErrorRecordsTest, AnErrorReportedToTheMonitorLeavesWithItsOwnTypeWord) {
    // The event brings its own type word, "Flutter_Error", which becomes code "2" and the prefix
    // "Error"; the given stack is passed on unchanged.
    monitor().pushEvent(std::make_shared<ha::ExceptionEvent>("polling failed", "at poll()", "Flutter_Error"));
    const auto sent = records.records("fluerr");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["w_type"], "2");
    EXPECT_EQ(sent[0]["w_msg"], "Error|polling failed");
    EXPECT_EQ(sent[0]["stack"], "at poll()");
}

}  // namespace
