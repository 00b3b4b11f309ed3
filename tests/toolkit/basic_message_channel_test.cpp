/*
 * Sends messages between the two sides of one named channel and checks the optional reply that
 * comes back. Each test observes the send first, then flushes the fake clock to run delivery and
 * handler, and only then reads the outcome. Channel objects are made afresh for each use, so a
 * handler stays registered after the object that set it is gone.
 */
#include "toolkit/channels/basic_message_channel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "toolkit/time/fake_clock.h"

using toolkit::BasicMessageChannel;
using toolkit::ChannelSide;
using toolkit::StandardValue;
using toolkit::Task;
using toolkit::ValueList;

namespace {

const char* const kBasicChannel = "test/basic";

// Both ends list Tag under the same number, 128, so a Tag value can be written by one and read by
// the other.
std::shared_ptr<const toolkit::StandardMessageCodec> basicCodec() {
    return std::make_shared<const toolkit::StandardMessageCodec>(
        std::vector<toolkit::StandardMessageCodec::CustomType>{{128, "Tag"}});
}

// The added list level tells a handler's answer from the message merely coming back.
Task<StandardValue> wrapInList(StandardValue message) {
    co_return ValueList{std::move(message)};
}

TEST(BasicMessageChannel, MessageReachesTheOtherSideThroughTheEventLoop) {
    auto seen = std::make_shared<int>(0);
    BasicMessageChannel(kBasicChannel, basicCodec(), ChannelSide::platform)
        .setMessageHandler([seen](StandardValue m) {
            ++*seen;
            return wrapInList(std::move(m));
        });

    auto reply = probe::observe(
        BasicMessageChannel(kBasicChannel, basicCodec()).send(toolkit::CustomValue{"Tag", {1}}));
    EXPECT_EQ(*seen, 0) << "the handler ran inside send";
    testenv::clock().flush();
    ASSERT_TRUE(reply->succeeded());
    EXPECT_EQ(*reply->value, std::optional<StandardValue>(ValueList{toolkit::CustomValue{"Tag", {1}}}));
}

TEST(BasicMessageChannel, NoHandlerGivesNoReplyRatherThanNull) {
    auto reply = probe::observe(BasicMessageChannel(kBasicChannel, basicCodec()).send(nullptr));
    testenv::clock().flush();
    ASSERT_TRUE(reply->succeeded());
    // Empty means that nobody answered; a handler replying null would give an optional that holds
    // a null value.
    EXPECT_FALSE(reply->value->has_value());

    // A handler on the sender's own side does not answer it either.
    BasicMessageChannel(kBasicChannel, basicCodec()).setMessageHandler(wrapInList);
    auto own = probe::observe(BasicMessageChannel(kBasicChannel, basicCodec()).send(nullptr));
    testenv::clock().flush();
    ASSERT_TRUE(own->succeeded());
    EXPECT_FALSE(own->value->has_value());
}

TEST(BasicMessageChannel, UndecodableMessageIsAnsweredWithNothingAndReported) {
    BasicMessageChannel(kBasicChannel, basicCodec(), ChannelSide::platform).setMessageHandler(wrapInList);
    // Sent with a codec that knows a type the receiving one does not.
    auto wider = std::make_shared<const toolkit::StandardMessageCodec>(
        std::vector<toolkit::StandardMessageCodec::CustomType>{{130, "Other"}});
    auto reply =
        probe::observe(BasicMessageChannel(kBasicChannel, wider).send(toolkit::CustomValue{"Other", {}}));
    testenv::clock().flush();
    ASSERT_TRUE(reply->succeeded());
    EXPECT_FALSE(reply->value->has_value());
    // The sender sees only an empty reply, so the decoding failure has to show here. Taking it
    // also keeps the environment from failing the test.
    EXPECT_EQ(testenv::takeUncaughtErrors().size(), 1u);
}

}  // namespace
