#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <memory>

#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/singletons.h"
#include "toolkit/prefs/preferences.h"
#include "toolkit/texture/shared_gl.h"

namespace testenv {
namespace {
std::unique_ptr<toolkit::FakeClock>& fakeClock() {
    static std::unique_ptr<toolkit::FakeClock> c;
    return c;
}
std::vector<std::string>& uncaught() {
    static std::vector<std::string> errors;
    return errors;
}
bool& pendingExpected() {
    static bool value = false;
    return value;
}

void collectUncaught() {
    toolkit::setUncaughtErrorHandler(
        [](std::exception_ptr e) { uncaught().push_back(toolkit::describeException(e)); });
}
}  // namespace

toolkit::FakeClock& clock() {
    return *fakeClock();
}

std::vector<std::string> takeUncaughtErrors() {
    toolkit::drainPosted();
    return std::exchange(uncaught(), {});
}

void expectPendingAtEnd() {
    pendingExpected() = true;
}

class Environment : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        uncaught().clear();
        pendingExpected() = false;
        toolkit::setPlatformForTesting(std::nullopt);
        toolkit::Preferences::useInMemory();
        collectUncaught();
        fakeClock() = std::make_unique<toolkit::FakeClock>();
    }

    // Runs before the result printer (listeners end in reverse order), so what it
    // adds shows in the test's own result.
    void OnTestEnd(const ::testing::TestInfo&) override {
        fakeClock()->flush();
        for (const auto& e : std::exchange(uncaught(), {}))
            ADD_FAILURE() << "uncaught asynchronous error: " << e;

        const bool strict = !pendingExpected();
        if (strict) {
            for (const auto& timer : fakeClock()->pendingTimerOrigins())
                ADD_FAILURE() << "the test ended with a " << timer;
            if (const auto posted = toolkit::pendingPosted())
                ADD_FAILURE() << "the test ended with " << posted << " posted functions not run";
        }

        // Teardown: dropping the instances and the clock fails whatever still waits on
        // them. Those failures are the test's leftovers, and reported as such.
        toolkit::Singletons::resetAll();
        fakeClock().reset();
        toolkit::drainPosted();
        toolkit::Singletons::resetAll();
        toolkit::drainPosted();
        toolkit::runDeferredDeletes();
        const auto teardown = std::exchange(uncaught(), {});
        if (strict) {
            for (const auto& e : teardown) ADD_FAILURE() << "work left waiting failed at teardown: " << e;
        }
        toolkit::setUncaughtErrorHandler({});
        toolkit::setPlatformForTesting(std::nullopt);
    }
};

}  // namespace testenv

int main(int argc, char** argv) {
    // A test that needs a real display says so in its environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    toolkit::shareGlContexts();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // Declared after the application object, so it ends before it.
    toolkit::SingletonsGuard singletons;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testenv::Environment);
    const int rc = RUN_ALL_TESTS();
    toolkit::drainPosted();
    return rc;
}
