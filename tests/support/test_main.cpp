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
}  // namespace

toolkit::FakeClock& clock() {
    return *fakeClock();
}

std::vector<std::string> takeUncaughtErrors() {
    toolkit::drainPosted();
    return std::exchange(uncaught(), {});
}

class Environment : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        uncaught().clear();
        toolkit::setPlatformForTesting(std::nullopt);
        toolkit::Preferences::useInMemory();
        toolkit::setUncaughtErrorHandler(
            [](std::exception_ptr e) { uncaught().push_back(toolkit::describeException(e)); });
        fakeClock() = std::make_unique<toolkit::FakeClock>();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        toolkit::drainPosted();
        auto left = std::exchange(uncaught(), {});
        // Work failed by the teardown itself (dropped timers and completers) is expected.
        toolkit::setUncaughtErrorHandler([](std::exception_ptr) {});
        toolkit::Singletons::resetAll();
        fakeClock().reset();
        toolkit::drainPosted();
        toolkit::Singletons::resetAll();
        toolkit::drainPosted();
        toolkit::setUncaughtErrorHandler({});
        toolkit::setPlatformForTesting(std::nullopt);
        for (const auto& e : left) ADD_FAILURE() << "uncaught asynchronous error: " << e;
    }
};

}  // namespace testenv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testenv::Environment);
    const int rc = RUN_ALL_TESTS();
    toolkit::drainPosted();
    return rc;
}
