/*
 * Exercises the process-wide bridge() against a FakeShell: outgoing messages are read back from
 * shell.sent(), incoming ones are injected with shell.reply() or shell.call(). A request leaves as
 * "base_req" and is settled by the "base_res" that carries its id; requests and broadcasts from
 * the shell take the opposite path through the inbound handlers. The helper start() launches a
 * request without blocking, so a test can hold several open and answer them in the order it
 * chooses. Because the bridge is shared between tests, a FakeShell is created first in each one,
 * and several end by checking that no request is left pending.
 */
#include "pelk_video_paly/bridge/bridge.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"

using pelk::bridge;
using toolkit::Json;

namespace {

// Starts a request and keeps its outcome for later checks.
struct Pending {
    // Set after data or error, so true means the outcome is final; it stays false while no reply
    // has settled the request.
    bool done = false;
    // Null before the reply, but also after a reply without data, so only done tells the two
    // apart.
    Json data;
    std::string error;
};

// The message is already in shell.sent() when this returns; callers read it without draining the
// loop. Null args select the invoke() overload without arguments, so this helper cannot pass an
// explicit null. The coroutine and the caller share the Pending, so a reply that comes after the
// caller has let go still writes to live memory.
std::shared_ptr<Pending> start(const std::string& event, Json args = nullptr) {
    auto out = std::make_shared<Pending>();
    // The task and the pointer are parameters, not captures: parameters are moved into the
    // coroutine frame, while captures would die with this temporary lambda at the end of the
    // statement, before a later reply resumes it.
    toolkit::detach([](toolkit::Task<Json> t, std::shared_ptr<Pending> p) -> toolkit::Task<void> {
        try {
            p->data = co_await std::move(t);
        } catch (const std::exception& e) {
            // Keeps the text only, which is what the tests compare; an empty string therefore
            // stands for "not rejected".
            p->error = e.what();
        }
        p->done = true;
    }(args.is_null() ? bridge().invoke(event) : bridge().invoke(event, args), out));
    return out;
}

}  // namespace

// Leaving the arguments out must still put an object on the wire, {} and not null, next to a text
// id.
TEST(Bridge, RequestWithoutArgsSendsAnEmptyObject) {
    testenv::FakeShell shell;
    start("sys.cookies");
    const auto sent = shell.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "base_req");
    EXPECT_EQ(sent[0].message["event"], "sys.cookies");
    EXPECT_TRUE(sent[0].message["data"].is_object());
    EXPECT_TRUE(sent[0].message["data"].empty());
    EXPECT_TRUE(sent[0].message["id"].is_string());
}

// The second request is answered first. Matching replies by arrival order instead of by id would
// give first the value 2.
TEST(Bridge, RepliesInReverseOrderReachTheirOwnCallers) {
    testenv::FakeShell shell;
    auto first = start("a");
    auto second = start("b");
    const auto sent = shell.sent();
    ASSERT_EQ(sent.size(), 2u);
    shell.reply(sent[1].message["id"], Json{{"v", 2}});
    shell.reply(sent[0].message["id"], Json{{"v", 1}});
    // Nothing is drained between the replies and this check, so reply() has to carry the outcome
    // as far as the waiting coroutine.
    ASSERT_TRUE(first->done && second->done);
    EXPECT_EQ(first->data["v"], 1);
    EXPECT_EQ(second->data["v"], 2);
    EXPECT_EQ(bridge().pendingRequests(), 0u);
}

// An empty err_msg counts as success, while a non-empty one rejects the request even when data
// comes along, as {"x": 2} does here.
TEST(Bridge, ErrorTextDecidesBetweenResolveAndReject) {
    testenv::FakeShell shell;
    auto resolved = start("a");
    auto rejected = start("b");
    const auto sent = shell.sent();
    // Written out by hand so that err_msg is certain to be present and empty.
    Json ok{{"id", sent[0].message["id"]}, {"data", {{"x", 1}}}, {"err_msg", ""}};
    testenv::waitFor(shell.call("base_res", ok.dump()));
    shell.reply(sent[1].message["id"], Json{{"x", 2}}, "no permission");
    toolkit::drainPosted();
    EXPECT_EQ(resolved->data["x"], 1);
    EXPECT_EQ(resolved->error, "");
    EXPECT_EQ(rejected->error, "no permission");
}

// The first reply uses up the id. The second one with the same id, and one with an id never
// issued, must neither throw nor overwrite the stored result: n stays 1.
TEST(Bridge, AReplyForNoWaitingRequestIsDropped) {
    testenv::FakeShell shell;
    auto p = start("a");
    const auto id = shell.sent()[0].message["id"].get<std::string>();
    shell.reply(id, Json{{"n", 1}});
    shell.reply(id, Json{{"n", 2}});
    shell.reply("unknown", Json::object());
    EXPECT_EQ(p->data["n"], 1);
}

// A reply that brings no data still ends the wait: it resolves to null, or rejects if err_msg has
// text.
TEST(Bridge, AReplyWithNullOrAbsentDataSettlesItsRequest) {
    testenv::FakeShell shell;
    auto withNull = start("a");
    auto withoutData = start("b");
    auto rejected = start("c");
    const auto sent = shell.sent();
    testenv::waitFor(shell.call("base_res", Json{{"id", sent[0].message["id"]}, {"data", nullptr}}.dump()));
    testenv::waitFor(shell.call("base_res", Json{{"id", sent[1].message["id"]}}.dump()));
    testenv::waitFor(
        shell.call("base_res", Json{{"id", sent[2].message["id"]}, {"err_msg", "denied"}}.dump()));
    toolkit::drainPosted();
    for (const auto& p : {withNull, withoutData}) {
        // data is null from the start, so this flag is what proves that the reply arrived.
        EXPECT_TRUE(p->done);
        EXPECT_TRUE(p->data.is_null());
        EXPECT_EQ(p->error, "");
    }
    EXPECT_EQ(rejected->error, "denied");
    EXPECT_EQ(bridge().pendingRequests(), 0u);
}

TEST(Bridge, NoIdRepeatsInTheProcessEvenAfterItsRequestWasAnswered) {
    // On the fake clock every message falls in the same millisecond, so the random part
    // alone must keep the ids apart; with a few thousand, repeats are all but certain
    // unless ids already used are refused.
    testenv::FakeShell shell;
    std::set<std::string> ids;
    constexpr int kMessages = 3000;
    for (int i = 0; i < kMessages; ++i) {
        // Every third message is a broadcast, 1000 of the 3000, so the two kinds are checked
        // against one common set of ids.
        if (i % 3 == 0) {
            bridge().broadcast("ON_FLUTTER_WINDOW_FOCUS");
        } else {
            start("n");
        }
        const auto& last = shell.sent().back();
        ids.insert(last.message["id"].get<std::string>());
        // Answering at once empties the table of waiting requests, so uniqueness cannot come from
        // comparing a new id with those still waiting.
        if (last.method == "base_req") shell.reply(last.message["id"], Json::object());
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kMessages));
    EXPECT_EQ(bridge().pendingRequests(), 0u);
}

// Ids carry their millisecond: only the current one's are kept to keep them unique.
TEST(Bridge, IdsOfPastMillisecondsAreNotKept) {
    testenv::FakeShell shell;
    // Two ids per millisecond over 500 milliseconds: 1000 in all, of which 998 belong to earlier
    // rounds.
    for (int i = 0; i < 500; ++i) {
        bridge().broadcast("ON_FLUTTER_WINDOW_FOCUS");
        bridge().broadcast("ON_FLUTTER_WINDOW_BLUR");
        testenv::clock().advance(1);
    }
    // Up to two are allowed because the last pair may still be remembered after the final clock
    // step; without pruning the count would be 1000.
    EXPECT_LE(bridge().rememberedIds(), 2u);
}

// Requests nobody waits for: a silent shell makes them cost a bounded amount, an error
// reply to one still kept is reported, and the message is the same as a request's.
TEST(Bridge, UnansweredNoticesAreBoundedAndTheirErrorsReported) {
    testenv::FakeShell shell;
    std::vector<std::string> reported;
    // The handler writes to a local vector, so it has to be taken out again before the test
    // returns.
    toolkit::setUncaughtErrorHandler(
        [&reported](std::exception_ptr e) { reported.push_back(toolkit::describeException(e)); });
    constexpr std::size_t kNotices = 10'000;
    for (std::size_t i = 0; i < kNotices; ++i) {
        bridge().notify("fact.event", Json{{"arg1", "n" + std::to_string(i)}});
        // Seven notices share each millisecond after the first, so the bound is tested both within
        // one millisecond and across many.
        if (i % 7 == 0) testenv::clock().advance(1);
    }
    toolkit::drainPosted();
    const auto sent = shell.sent();
    ASSERT_EQ(sent.size(), kNotices);
    EXPECT_EQ(sent[0].method, "base_req");
    EXPECT_EQ(sent[0].message["event"], "fact.event");
    EXPECT_EQ(sent[0].message["data"], (Json{{"arg1", "n0"}}));
    // Exactly the limit, not merely below it: older notices give way only as far as needed. They
    // are counted apart from the pending requests, which stay at zero.
    EXPECT_EQ(bridge().unansweredNotices(), pelk::Bridge::kMaxUnansweredNotices);
    EXPECT_EQ(bridge().pendingRequests(), 0u);
    EXPECT_EQ(toolkit::pendingPosted(), 0u);

    // The newest is still kept: its error is reported. The oldest was given up.
    shell.reply(sent.back().message["id"], Json::object(), "quota");
    shell.reply(sent.front().message["id"], Json::object(), "too late");
    toolkit::drainPosted();
    toolkit::setUncaughtErrorHandler({});
    EXPECT_EQ(reported, std::vector<std::string>{"quota"});
    // One fewer, for the notice that "quota" answered. The late reply found nothing to remove and
    // reported nothing.
    EXPECT_EQ(bridge().unansweredNotices(), pelk::Bridge::kMaxUnansweredNotices - 1);
}

// Each inbound request gets exactly one "base_res" with its own id, whether the handler returns a
// value, returns null, throws or does not exist.
TEST(Bridge, InboundRequestsAreAnsweredByTheirHandlerOrAsInvalid) {
    testenv::FakeShell shell;
    bool ran = false;
    bridge().setInboundHandlers({
        {"echo", [](Json data) -> toolkit::Task<Json> { co_return data; }},
        {"nothing",
         [&ran](Json) -> toolkit::Task<Json> {
             ran = true;
             co_return Json();
         }},
        {"fails",
         [](Json) -> toolkit::Task<Json> {
             throw std::runtime_error("bad request");
             // Never reached, but a co_return is what makes this lambda a coroutine; the exception
             // is then stored in the task instead of leaving the call itself.
             co_return Json();
         }},
    });
    auto send = [&](const std::string& id, const std::string& event) {
        Json req{{"id", id}, {"event", event}, {"data", {{"k", "v"}}}};
        // The channel call yields null even for the failing and the missing handler; the outcome
        // travels in a separate "base_res" message.
        EXPECT_TRUE(testenv::waitFor(shell.call("base_req", req.dump())).is_null());
    };
    send("1", "echo");
    send("2", "nothing");
    send("3", "fails");
    send("4", "missing");
    const auto sent = shell.sent();
    ASSERT_EQ(sent.size(), 4u);
    // Compared as text, so key order counts and so do absent keys: a success has no err_msg, a
    // failure has no data, and a null result is still written as "data":null.
    EXPECT_EQ(sent[0].message.dump(), R"({"id":"1","data":{"k":"v"}})");
    EXPECT_EQ(sent[1].message.dump(), R"({"id":"2","data":null})");
    EXPECT_EQ(sent[2].message.dump(), R"({"id":"3","err_msg":"bad request"})");
    EXPECT_EQ(sent[3].message.dump(), R"({"id":"4","err_msg":"invalid_method"})");
    EXPECT_TRUE(ran);
    for (const auto& s : sent) EXPECT_EQ(s.method, "base_res");
}

// The handler's return value is thrown away, and an event without a handler is no error; neither
// puts a message on the channel.
TEST(Bridge, BroadcastsRunTheHandlerWithoutReplying) {
    testenv::FakeShell shell;
    Json seen;
    bridge().setInboundHandlers({{"videoChanged", [&seen](Json data) -> toolkit::Task<Json> {
                                      seen = data;
                                      co_return Json{{"ignored", true}};
                                  }}});
    testenv::waitFor(
        shell.call("base_broadcast", Json{{"event", "videoChanged"}, {"data", {{"fid", "f"}}}}.dump()));
    testenv::waitFor(shell.call("base_broadcast", Json{{"event", "other"}, {"data", Json::object()}}.dump()));
    EXPECT_EQ(seen["fid"], "f");
    EXPECT_TRUE(shell.sent().empty());
}

TEST(Bridge, MalformedInboundCallsFailTheChannelCall) {
    testenv::FakeShell shell;
    // Three different faults: text that does not parse, valid JSON that is not an object, and an
    // argument that is a number instead of text.
    EXPECT_ANY_THROW(testenv::waitFor(shell.call("base_req", "not json")));
    EXPECT_ANY_THROW(testenv::waitFor(shell.call("base_req", Json::array().dump())));
    EXPECT_ANY_THROW(testenv::waitFor(shell.call("base_req", Json(5))));
    // A reply to a waiting request that the window cannot read fails the request: the
    // shell has answered and will not again, so the caller must not wait for ever.
    struct Case {
        const char* name;
        Json reply;
    };
    const std::vector<Case> cases = {
        {"data a number", Json{{"data", 3}}},
        {"data a text", Json{{"data", "/home/u"}}},
        {"data a list", Json{{"data", Json::array({1})}}},
        {"err_msg not a text", Json{{"data", Json::object()}, {"err_msg", 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = start("a");
        Json reply = c.reply;
        // Each round sends one new request, so the last message sent is the one this reply has to
        // name.
        reply["id"] = shell.sent().back().message["id"];
        // The fault shows on both sides: the channel call throws, and the request is rejected with
        // the text checked below.
        EXPECT_ANY_THROW(testenv::waitFor(shell.call("base_res", reply.dump())));
        ASSERT_TRUE(p->done);
        EXPECT_NE(p->error.find("bridge reply needs"), std::string::npos) << p->error;
        EXPECT_EQ(bridge().pendingRequests(), 0u);
    }
}

TEST(Bridge, BroadcastCarriesAnIdAndAnEmptyObject) {
    testenv::FakeShell shell;
    bridge().broadcast("ON_FLUTTER_WINDOW_VIDEO_SHOW");
    const auto sent = shell.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "base_broadcast");
    EXPECT_EQ(sent[0].message["event"], "ON_FLUTTER_WINDOW_VIDEO_SHOW");
    EXPECT_TRUE(sent[0].message["data"].is_object() && sent[0].message["data"].empty());
}

// The clock is not advanced, so all 1000 ids are made in one millisecond while their requests are
// still open.
TEST(Bridge, RequestsInTheSameMillisecondGetDistinctIdsAndTheirOwnReplies) {
    testenv::FakeShell shell;
    constexpr int kRequests = 1000;
    std::vector<std::shared_ptr<Pending>> pending;
    for (int i = 0; i < kRequests; ++i) pending.push_back(start("n" + std::to_string(i)));
    const auto sent = shell.sent();
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(kRequests));
    std::set<std::string> ids;
    for (const auto& s : sent) ids.insert(s.message["id"].get<std::string>());
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kRequests));
    EXPECT_EQ(bridge().pendingRequests(), static_cast<std::size_t>(kRequests));
    // Answered last first, each with the number its request's event carries.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        // Echoes the event name, so request 7 must end up with "n7"; two requests sharing an id
        // would show as a wrong or missing name.
        shell.reply(it->message["id"], Json{{"event", it->message["event"]}});
    }
    for (int i = 0; i < kRequests; ++i) {
        ASSERT_TRUE(pending[i]->done) << i;
        EXPECT_EQ(pending[i]->data["event"], "n" + std::to_string(i));
    }
    EXPECT_EQ(bridge().pendingRequests(), 0u);
}

// Unlike a readable reply with bad fields, a frame that cannot be parsed yields no id to fail, so
// the request stays open and a later good reply can settle it.
TEST(Bridge, FramesNestedTooDeepAreRefusedAndTheRequestKeepsWaiting) {
    testenv::FakeShell shell;
    auto p = start("a");
    const auto id = shell.sent()[0].message["id"].get<std::string>();
    // The brackets balance, 100,000 each way, so depth is the only reason to refuse the text.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const std::string deepReply = R"({"id":")" + id + R"(","data":{"v":)" + deep + "}}";
    EXPECT_THROW(pelk::Bridge::deserialize(deepReply), toolkit::FormatError);
    EXPECT_THROW(pelk::Bridge::deserialize(deep), toolkit::FormatError);
    for (const char* method : {"base_res", "base_req", "base_broadcast"}) {
        EXPECT_ANY_THROW(testenv::waitFor(shell.call(method, deepReply))) << method;
    }
    EXPECT_FALSE(p->done);
    EXPECT_EQ(bridge().pendingRequests(), 1u);
    // A well-formed reply still settles it.
    shell.reply(id, Json{{"v", 1}});
    ASSERT_TRUE(p->done);
    EXPECT_EQ(p->data["v"], 1);
}
