/*
 * Checks that an exception thrown by a Qt event handler ends up in the toolkit's error handler and
 * that event delivery carries on. Each case sends two events to a receiver that throws on the
 * first, then compares the number received and the one message recorded. main() builds a
 * PlayerApplication rather than a plain QApplication, since its event delivery is what is being
 * tested.
 */
#include "runner/player_application.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/core/error_handler.h"

namespace {

// A window whose first press throws out of its handler; it counts every press it gets.
class ThrowingWidget : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override {
        // Counted before the throw, so the failing press is included in the total.
        if (++presses == 1) throw std::runtime_error("the first press fails");
    }
};

// An object whose first posted event throws out of `event`; it counts every one it gets.
class ThrowingReceiver : public QObject {
public:
    int delivered = 0;
    bool event(QEvent* e) override {
        // Other events that Qt sends to the object go to the base class and are not counted.
        if (e->type() != QEvent::User) return QObject::event(e);
        if (++delivered == 1) throw std::logic_error("the first posted event fails");
        return true;
    }
};

class PlayerApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::setErrorHandler(
            [this](const toolkit::ErrorDetails& d) { handled.push_back(d.context + ": " + d.text()); });
    }
    void TearDown() override { toolkit::setErrorHandler(saved); }

    // Read when the fixture is constructed, before SetUp replaces the handler. TearDown must put
    // it back, because the test's handler captures this fixture.
    const toolkit::ErrorHandler saved = toolkit::errorHandler();
    std::vector<std::string> handled;
};

TEST_F(PlayerApplicationTest,
       AnExceptionOutOfAnEventHandlerReachesTheErrorHandlerAndTheNextEventIsDelivered) {
    struct Case {
        const char* name;
        // Delivers one event to the receiver it makes; returns how many it received.
        std::function<int(int events)> deliver;
        std::string expected;
    };
    const Case cases[] = {
        {"a widget's mouse press",
         [](int events) {
             ThrowingWidget window;
             window.resize(100, 100);
             window.show();
             for (int i = 0; i < events; ++i) QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 50));
             return window.presses;
         },
         "while handling a Qt event: the first press fails"},
        {"a posted event",
         [](int events) {
             ThrowingReceiver receiver;
             for (int i = 0; i < events; ++i)
                 QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
             // One call delivers both events, so the exception has to be caught around each
             // delivery; if it escaped, the second event would not arrive here.
             QCoreApplication::sendPostedEvents(&receiver, QEvent::User);
             return receiver.delivered;
         },
         "while handling a Qt event: the first posted event fails"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the cases, and each expects exactly one message.
        handled.clear();
        EXPECT_EQ(c.deliver(2), 2) << "the event after the failing one still arrives";
        EXPECT_EQ(handled, std::vector<std::string>{c.expected});
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application is constructed, which is when Qt picks its platform plugin.
    // A value that is already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    runner::PlayerApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
