/*
 * Checks that a wake lock turns repeated requests into single backend calls, and that the screen
 * saver backend copes without a session bus. The first test swaps in a backend that writes down
 * its calls. The second catches Qt's log messages through a handler and counts them.
 */
#include "toolkit/wakelock/wake_lock.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <string>
#include <vector>

namespace {

class RecordingBackend : public toolkit::WakeLockBackend {
public:
    std::vector<std::string> calls;
    void inhibit() override { calls.push_back("inhibit"); }
    void uninhibit() override { calls.push_back("uninhibit"); }
};

TEST(WakeLock, HoldsOneLockHoweverOftenItIsAskedAndReleasesItOnce) {
    auto backend = std::make_shared<RecordingBackend>();
    // The lock is a shared object reached by reference, so the test takes its own backend out
    // again at the end.
    auto& lock = toolkit::wakeLock();
    lock.setBackend(backend);
    lock.disable();
    lock.enable();
    lock.enable();
    EXPECT_TRUE(lock.enabled());
    lock.disable();
    lock.disable();
    lock.enable();
    // Six requests make three calls: the first disable has nothing to release, and the repeated
    // enable and disable change nothing.
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"inhibit", "uninhibit", "inhibit"}));
    lock.setBackend(nullptr);
    // The lock held moves to the new backend; the old one gives it up.
    EXPECT_EQ(backend->calls.back(), "uninhibit");
}

// A Qt message handler is a plain function and cannot capture, so it finds the test's vector
// through this pointer.
std::vector<std::string>* g_messages = nullptr;

void collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
    // Other categories are skipped, or an unrelated Qt message would upset the count of one.
    if (g_messages && context.category && std::string(context.category) == "pelk.wakelock")
        g_messages->push_back(message.toStdString());
}

// Without a desktop session there is nobody to ask: the lock says so once and the
// player goes on.
TEST(WakeLock, WithoutASessionBusSaysSoOnceAndDoesNothing) {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pelk-bus");
    std::vector<std::string> messages;
    g_messages = &messages;
    const auto previous = qInstallMessageHandler(collect);
    auto inhibition = toolkit::screenSaverInhibition();
    inhibition->inhibit();
    inhibition->uninhibit();
    inhibition->inhibit();
    // The old handler goes back before the vector is destroyed.
    qInstallMessageHandler(previous);
    g_messages = nullptr;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("no session bus"), std::string::npos);
}

}  // namespace
