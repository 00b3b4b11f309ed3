/*
 * Drives the monitoring singleton from both ends: events go in through pushEvent, data items
 * through the data center's push, and the tests check what reaches subscribers, processors and
 * uploaders. Those receivers register themselves by being constructed with a list of types, so
 * each test builds its receivers before it pushes. Delivery is synchronous, which is why
 * expectations can follow directly after a push. Tests that need page tracking or upload data call
 * init first, because that conversion is the monitor's own work.
 */
#include "high_available/performance.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "high_available/upload_data.h"
#include "tests/support/wait_for.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"

using namespace ha;

namespace {

// Notes every event it receives, with its own name, into a shared log.
class LoggingSubscriber : public BaseRecorder {
public:
    // The log is held by reference, so it has to outlive the subscriber; the tests declare the
    // vector first, which makes it the last to be destroyed.
    LoggingSubscriber(std::string name, std::vector<std::type_index> types, std::vector<std::string>& log)
        : BaseRecorder(std::move(types)), m_name(std::move(name)), m_log(log) {}
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override {
        // Dereferencing the pointer makes typeid report the dynamic type of the event. The
        // comparison is exact, so whatever is not an AfterEvent itself is noted as direct.
        std::string kind = typeid(*event) == typeid(AfterEvent) ? "after" : "direct";
        m_log.push_back(m_name + ":" + kind);
    }

private:
    std::string m_name;
    // Shared between subscribers on purpose: one vector records the order across all of them,
    // which separate logs could not show.
    std::vector<std::string>& m_log;
};

// Keeps every upload data item it is handed.
class CollectingUploader : public BaseUploader {
public:
    explicit CollectingUploader(std::vector<std::type_index> types) : BaseUploader(std::move(types)) {}
    // Holding the shared pointer keeps the item and its page readable after the push has returned,
    // so tests can compare page pointers.
    void upload(const std::shared_ptr<BaseUploadData>& item) override { items.push_back(item); }
    std::vector<std::shared_ptr<BaseUploadData>> items;
};

// Derives from BaseData and not from BaseUploadData, so it takes the processor route. The number
// tells entries apart when some of them are dropped.
struct CountingData : BaseData {
    explicit CountingData(int n_) : n(n_) {}
    int n;
};

// Looks the instance up on each call. A reference kept across Singletons::resetAll would point at
// the discarded monitor.
Performance& monitor() {
    return Performance::instance();
}

TEST(PerformanceEventCenter, DispatchesByExactTypeInRegistrationOrderThenTheAfterEvent) {
    std::vector<std::string> log;
    LoggingSubscriber first("first", {typeid(ExceptionEvent)}, log);
    LoggingSubscriber base("base", {typeid(BaseEvent)}, log);
    // Declared before "second" yet expected last in the log: the AfterEvent goes out only when the
    // direct event has reached all its subscribers.
    LoggingSubscriber after("after", {typeid(AfterEvent)}, log);
    LoggingSubscriber second("second", {typeid(ExceptionEvent), typeid(ExceptionEvent)}, log);
    monitor().eventCenter().subscribe(&second, {typeid(ExceptionEvent)});

    monitor().pushEvent(std::make_shared<ExceptionEvent>("m", "s", "t"));

    // No subtype matching for "base"; "second" subscribed thrice is called once.
    EXPECT_EQ(log, (std::vector<std::string>{"first:direct", "second:direct", "after:after"}));
}

TEST(PerformanceEventCenter, NestedPushesCompleteBeforeTheOuterDispatchGoesOn) {
    std::vector<std::string> log;
    struct Nesting : BaseRecorder {
        explicit Nesting(std::vector<std::string>& l) : BaseRecorder({typeid(AppStatusEvent)}), out(l) {}
        void onReceivedEvent(const std::shared_ptr<BaseEvent>&) override {
            out.push_back("outer");
            // Pushing from inside a handler dispatches at once, depth first. A queue would give
            // outer, late, inner; the expected order is outer, inner, late.
            Performance::instance().pushEvent(std::make_shared<ExceptionEvent>("m", "s", "t"));
        }
        std::vector<std::string>& out;
    } nesting(log);
    LoggingSubscriber inner("inner", {typeid(ExceptionEvent)}, log);
    LoggingSubscriber late("late", {typeid(AppStatusEvent)}, log);

    monitor().pushEvent(std::make_shared<AppStatusEvent>(AppStatusEventType::appear));

    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner:direct", "late:direct"}));
}

TEST(Performance, TheEnabledFlagDecidesWhetherEventsReachRecorders) {
    struct Case {
        const char* name;
        // Three states matter here: an absent flag counts as enabled, and only an explicit false
        // stops delivery.
        std::optional<bool> enabled;
        std::size_t delivered;
    };
    for (const Case& c : {Case{"absent", std::nullopt, 1}, Case{"true", true, 1}, Case{"false", false, 0}}) {
        SCOPED_TRACE(c.name);
        PerformanceConfig config;
        config.enabled = c.enabled;
        std::vector<std::string> log;
        // Built inside the loop so that each pass registers with the fresh monitor left by the
        // reset at the end of the pass before.
        LoggingSubscriber subscriber("s", {typeid(ExceptionEvent)}, log);
        monitor().init(config);
        monitor().pushEvent(std::make_shared<ExceptionEvent>("m", "s", "t"));
        EXPECT_EQ(log.size(), c.delivered);
        // The next case starts from a monitor that was never initialised.
        toolkit::Singletons::resetAll();
    }
}

TEST(PerformanceDataCenter, HistoryKeepsTheLastThousandOfEachType) {
    auto& center = monitor().dataCenter();
    // Pushes the numbers 0 to 1000, one more than the limit. Number 0 is dropped, so the front is
    // 1 and the back is 1000.
    for (int i = 0; i < 1001; ++i) center.push(std::make_shared<CountingData>(i));
    // An item of another type must not use up room in the CountingData history; the limit applies
    // to each type separately.
    center.push(std::make_shared<BlankUploadData>());

    const auto& history = center.history(typeid(CountingData));
    ASSERT_EQ(history.size(), 1000u);
    EXPECT_EQ(static_cast<const CountingData&>(*history.front()).n, 1);
    EXPECT_EQ(static_cast<const CountingData&>(*history.back()).n, 1000);
    EXPECT_EQ(center.history(typeid(BlankUploadData)).size(), 1u);

    // Clearing takes a list of types.
    center.clear({typeid(CountingData)});
    EXPECT_TRUE(center.history(typeid(CountingData)).empty());
}

TEST(PerformanceDataCenter, UploadDataGoesToItsUploadersAndOtherDataToItsProcessors) {
    struct Processor : BaseProcessor {
        Processor() : BaseProcessor({typeid(CountingData)}) {}
        void process(const std::shared_ptr<BaseData>&) override { ++seen; }
        int seen = 0;
    } processor;
    CollectingUploader uploader({typeid(BlankUploadData)});

    monitor().dataCenter().push(std::make_shared<CountingData>(1));
    monitor().dataCenter().push(std::make_shared<BlankUploadData>());
    // Nobody in this test listens for this type, so it must leave both counts at one.
    monitor().dataCenter().push(std::make_shared<PageUpdateData>());

    EXPECT_EQ(processor.seen, 1);
    EXPECT_EQ(uploader.items.size(), 1u);
}

TEST(Performance, APushMakesTheNewPageCurrentBeforeThePageViewIsRecorded) {
    CollectingUploader uploader({typeid(PageUpdateData)});
    monitor().init({});

    auto first = std::make_shared<PageInfoData>("1", "/player");
    auto second = std::make_shared<PageInfoData>("", "/player/_/popup");
    monitor().pushEvent(std::make_shared<RouterEvent>(RouterEventType::push, first));
    monitor().pushEvent(std::make_shared<RouterEvent>(RouterEventType::push, second));

    ASSERT_EQ(uploader.items.size(), 2u);
    // Compares pointers: the page view refers to the very object that was pushed. Had the view
    // been recorded before the stack changed, it would carry the page that was current earlier.
    EXPECT_EQ(uploader.items[0]->page, first);
    EXPECT_EQ(uploader.items[1]->page, second);
    // Positions count from 1 and are written into the pushed object itself.
    EXPECT_EQ(first->position, 1);
    EXPECT_EQ(second->position, 2);
    EXPECT_FALSE(second->identifier.empty()) << "an absent identifier becomes now";
    // The "last" page is the one directly below the current page, not the top of the stack.
    EXPECT_EQ(monitor().pageInfoCenter().getLastPageInfo(), first);

    // Created without a page: handling the pop fills in the page that was removed, so the event is
    // an output as well as an input.
    auto pop = std::make_shared<RouterEvent>(RouterEventType::pop);
    monitor().pushEvent(pop);
    EXPECT_EQ(pop->page, second);
    EXPECT_EQ(monitor().pageInfoCenter().getCurPageInfo(), first);
    EXPECT_EQ(uploader.items.size(), 2u) << "a pop is no page view";
}

TEST(Performance, APopOnAnEmptyStackLeavesTheEventWithoutAPage) {
    monitor().init({});
    // The event brings a page of its own to show that handling a pop overwrites the field, here
    // with null, and does not keep what the caller supplied.
    auto pop = std::make_shared<RouterEvent>(RouterEventType::pop, std::make_shared<PageInfoData>("x", "x"));
    monitor().pushEvent(pop);
    EXPECT_EQ(pop->page, nullptr);
    EXPECT_EQ(monitor().pageInfoCenter().getCurPageCount(), 0);
}

TEST(Performance, ErrorAndBusinessEventsBecomeUploadDataOfTheCurrentPage) {
    // One uploader takes both types, so the order of its items is the order of the events. The
    // page view from the router push has another type and is not counted.
    CollectingUploader uploader({typeid(ExceptionUploadData), typeid(CustomUploadData)});
    monitor().init({});
    auto page = std::make_shared<PageInfoData>("1", "/player");
    monitor().pushEvent(std::make_shared<RouterEvent>(RouterEventType::push, page));

    monitor().pushEvent(std::make_shared<ExceptionEvent>("boom", "at main", "Flutter_Error"));
    auto custom = std::make_shared<CustomEvent>();
    custom->message = "m";
    custom->category = 110;
    monitor().pushEvent(custom);

    ASSERT_EQ(uploader.items.size(), 2u);
    // A dynamic_cast to a reference throws std::bad_cast on a mismatch, so an item of the wrong
    // type fails the test instead of being misread.
    const auto& error = dynamic_cast<const ExceptionUploadData&>(*uploader.items[0]);
    EXPECT_EQ(error.message, "boom");
    EXPECT_EQ(error.stack, "at main");
    EXPECT_EQ(error.type, "Flutter_Error");
    EXPECT_EQ(error.page, page);
    EXPECT_EQ(dynamic_cast<const CustomUploadData&>(*uploader.items[1]).category, 110);
    settlePageTimers();
}

TEST(Performance, UploadDataWithoutAnyPageGetsADefaultOne) {
    // The default page is there from construction on; the item does not have to pass through the
    // data center to get it.
    const BlankUploadData data;
    ASSERT_NE(data.page, nullptr);
    EXPECT_EQ(data.page->name, "default");
}

TEST(Performance, EveryPageChangeDropsTheHistoryOfPageRecords) {
    monitor().init({});
    // Pushed as plain data and not through a router event, so it enters the history without
    // touching the page stack.
    monitor().dataCenter().push(std::make_shared<PageInfoData>("1", "kept until a page change"));
    ASSERT_EQ(monitor().dataCenter().history(typeid(PageInfoData)).size(), 1u);
    // A pop counts as a page change even though this test pushed no page that it could remove.
    monitor().pushEvent(std::make_shared<RouterEvent>(RouterEventType::pop));
    EXPECT_TRUE(monitor().dataCenter().history(typeid(PageInfoData)).empty());
}

TEST(Performance, InitComputesTheFrameIntervalFromTheRefreshRate) {
    monitor().init({});
    EXPECT_EQ(monitor().refreshRate(), 60.0);
    // 1,000,000 µs divided by 60 is 16666.67; the fraction is cut off, as rounding would give
    // 16667.
    EXPECT_EQ(monitor().frameIntervalUs(), 16666);
}

TEST(MethodChannelHighAvailable, AnswersTheNativeStartTimeText) {
    const toolkit::MethodChannel platform(MethodChannelHighAvailable::kChannel,
                                          toolkit::ChannelSide::platform);
    platform.setMethodCallHandler([](toolkit::MethodCall call) -> toolkit::Task<toolkit::Json> {
        // Throwing on other names makes the test fail if the call goes out under a different
        // method name.
        if (call.method != "getStartTime") throw toolkit::PlatformException("unknown");
        co_return toolkit::Json("1700000000123");
    });
    EXPECT_EQ(testenv::waitFor(monitor().channel().getStartTime()), "1700000000123");

    // Replaces the first handler. A number is not converted to text: the caller gets a TypeError.
    platform.setMethodCallHandler([](toolkit::MethodCall) -> toolkit::Task<toolkit::Json> { co_return 17; });
    EXPECT_THROW(testenv::waitFor(monitor().channel().getStartTime()), toolkit::TypeError);
    // Removes the handler so that it does not go on answering on this channel.
    platform.setMethodCallHandler({});
}

}  // namespace
