#include "toolkit/core/singletons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/pending_waits.h"
#include "toolkit/async/task.h"
#include "toolkit/core/errors.h"

using toolkit::Singleton;
using toolkit::Singletons;

namespace {

std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

// A process-wide instance that logs its life and counts its generations.
template <char Name>
struct Service {
    static inline int generation = 0;
    int mine = ++generation;
    int calls = 0;
    Service() { events().push_back(std::string("make ") + Name); }
    ~Service() { events().push_back(std::string("drop ") + Name); }
};

using A = Service<'A'>;
using B = Service<'B'>;
using C = Service<'C'>;

// Uses A while it lives, and still in its destructor.
struct User {
    A& a = Singleton<A>::instance();
    User() { events().push_back("make User"); }
    ~User() {
        events().push_back(std::string("drop User, A alive: ") + (Singleton<A>::exists() ? "yes" : "no"));
        ++a.calls;
    }
};

struct SingletonsTest : ::testing::Test {
    void SetUp() override {
        Singletons::resetAll();
        events().clear();
    }
};

TEST_F(SingletonsTest, ResetDropsInReverseCreationOrderAndRebuildsFresh) {
    Singleton<B>::instance();
    Singleton<A>::instance().calls = 5;
    Singleton<C>::instance();
    const int firstA = Singleton<A>::instance().mine;
    EXPECT_EQ(events(), (std::vector<std::string>{"make B", "make A", "make C"}));

    events().clear();
    Singletons::resetAll();
    EXPECT_EQ(events(), (std::vector<std::string>{"drop C", "drop A", "drop B"}));
    EXPECT_FALSE(Singleton<A>::exists());

    auto& fresh = Singleton<A>::instance();
    EXPECT_NE(fresh.mine, firstA);
    EXPECT_EQ(fresh.calls, 0);
}

TEST_F(SingletonsTest, InstanceUsedByAnotherOutlivesIt) {
    Singleton<User>::instance();  // creates A on the way
    events().clear();
    Singletons::resetAll();
    EXPECT_EQ(events(), (std::vector<std::string>{"drop User, A alive: yes", "drop A"}));
}

// At process exit there is no "next reset": what a destructor brings back to life
// must go in the same one, or it outlives the application object.
TEST_F(SingletonsTest, InstanceCreatedDuringResetIsDroppedInTheSameReset) {
    struct Late {
        ~Late() { Singleton<B>::instance(); }  // B is already gone by then
    };
    Singleton<B>::instance();
    Singleton<Late>::instance();
    Singletons::resetAll();
    EXPECT_FALSE(Singleton<B>::exists());
    EXPECT_FALSE(Singleton<Late>::exists());
}

// Holds an operation it waits on, as the app's instances hold their requests. What
// its task notes goes through static storage: the task may outlive it.
struct Owner {
    static inline bool gone = false;
    toolkit::Completer<int> answer;
    Owner() { gone = false; }
    ~Owner() {
        gone = true;
        events().push_back("drop Owner");
    }
    toolkit::Task<void> waitForAnswer() {
        try {
            const int value = co_await answer.future();
            // Where the app's tasks read their owner's members.
            events().push_back("answer " + std::to_string(value) + (gone ? ", owner gone" : ", owner alive"));
        } catch (const std::exception&) {
            // Where the app's tasks handle a failed wait, reading their owner's members.
            events().push_back(std::string("never answered") + (gone ? ", owner gone" : ", owner alive"));
        }
    }
};

TEST_F(SingletonsTest, AtExitAnAnswerThatHasComeIsTakenWhileItsOwnerLives) {
    auto& owner = Singleton<Owner>::instance();
    toolkit::detach(owner.waitForAnswer());
    owner.answer.complete(7);  // handed over; the loop has stopped before taking it
    Singletons::dropAtExit();
    EXPECT_EQ(events(), (std::vector<std::string>{"answer 7, owner alive", "drop Owner"}));
    EXPECT_EQ(toolkit::pendingPosted(), 0u);
}

// The wait is failed as its owner goes, but no handler of the gone owner runs: the
// frame unwinds to where it was started, and nothing is reported.
TEST_F(SingletonsTest, AtExitAWaitNobodyWillAnswerEndsWithoutResumingItsGoneOwner) {
    int reported = 0;
    toolkit::setUncaughtErrorHandler([&reported](std::exception_ptr) { ++reported; });
    toolkit::detach(Singleton<Owner>::instance().waitForAnswer());
    Singletons::dropAtExit();
    toolkit::setUncaughtErrorHandler({});
    EXPECT_EQ(events(), (std::vector<std::string>{"drop Owner"}));
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(toolkit::pendingPosted(), 0u);
}

// Another instance's operation that the owner awaits fails as that instance goes; the
// owner's handler must not run either, whichever of the two goes first.
struct Answerer {
    toolkit::Completer<int> answer;
};
struct Asker {
    static inline bool gone = false;
    Asker() { gone = false; }
    ~Asker() { gone = true; }
    toolkit::Task<void> ask() {
        try {
            (void)co_await Singleton<Answerer>::instance().answer.future();
        } catch (const std::exception&) {
            events().push_back(std::string("handled") + (gone ? ", asker gone" : ", asker alive"));
        }
        events().push_back("went on");
    }
};

TEST_F(SingletonsTest, AtExitAWaitOnAnotherInstanceResumesNoHandlerOfItsOwner) {
    (void)Singleton<Answerer>::instance();
    toolkit::detach(Singleton<Asker>::instance().ask());  // created last: dropped first
    Singletons::dropAtExit();
    EXPECT_TRUE(events().empty()) << events().front();
    EXPECT_EQ(toolkit::pendingPosted(), 0u);
}

// Waits that no instance answers: an engine start whose completer the starting
// object keeps while the waiting frame keeps that object (a cycle), and an operation
// of something that outlives the instances (a native plug-in). At exit each frame
// still ends, through its `detach`, without a handler running and without a report;
// none is left suspended for a leak check to find.
struct FrameEnd {
    std::string name;
    ~FrameEnd() { events().push_back(name + " frame ended"); }
};
struct SelfHeldStart {
    toolkit::Completer<void> started;
};
toolkit::Task<void> waitOnSelfHeld(std::shared_ptr<SelfHeldStart> start) {
    FrameEnd end{"self-held"};
    try {
        co_await start->started.future();
        events().push_back("self-held answered");
    } catch (const std::exception&) {
        events().push_back("self-held handled");
    }
}
toolkit::Task<void> waitOnPlugin(toolkit::Completer<int>* plugin) {
    FrameEnd end{"plug-in"};
    try {
        (void)co_await plugin->future();
        events().push_back("plug-in answered");
    } catch (const std::exception&) {
        events().push_back("plug-in handled");
    }
}

TEST_F(SingletonsTest, AtExitEveryWaitLeftOpenEndsWithoutResumingItsHandler) {
    int reported = 0;
    toolkit::setUncaughtErrorHandler([&reported](std::exception_ptr) { ++reported; });
    toolkit::Completer<int> plugin;  // outlives the exit, as the runner's plug-ins do
    toolkit::detach(waitOnSelfHeld(std::make_shared<SelfHeldStart>()));
    toolkit::detach(waitOnPlugin(&plugin));
    toolkit::drainPosted();
    ASSERT_EQ(toolkit::pendingWaits(), 2u);

    Singletons::dropAtExit();
    toolkit::setUncaughtErrorHandler({});
    std::sort(events().begin(), events().end());
    EXPECT_EQ(events(), (std::vector<std::string>{"plug-in frame ended", "self-held frame ended"}));
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(toolkit::pendingWaits(), 0u);
    EXPECT_EQ(toolkit::pendingPosted(), 0u);
    EXPECT_FALSE(toolkit::isEnding());
}

// A wait that ends in time is no longer listed; one that ends on its own at exit
// (its answer handed over before the end) is answered, not failed.
TEST_F(SingletonsTest, OnlyWaitsStillSuspendedAreEndedAtExit) {
    toolkit::Completer<int> early;
    toolkit::Completer<int> handedOver;
    toolkit::detach(waitOnPlugin(&early));
    toolkit::detach(waitOnPlugin(&handedOver));
    early.complete(1);
    toolkit::drainPosted();
    EXPECT_EQ(toolkit::pendingWaits(), 1u);
    handedOver.complete(2);
    Singletons::dropAtExit();
    EXPECT_EQ(std::count(events().begin(), events().end(), "plug-in answered"), 2);
    EXPECT_EQ(toolkit::pendingWaits(), 0u);
}

}  // namespace
