/*
 * Checks the messages exchanged with the WebKit host at the level of bytes and replies. The codec
 * tests compare fixed bytes with values for each API group, because the same type byte stands for
 * different types in different groups. The host API tests script the simulated host's replies and
 * check how they turn into results or exceptions. The callback tests go the opposite way: the host
 * calls a registered handler, whose outcome must come back in the same reply format.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/webview_sim/webkit_host_sim.h"
#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/channels/basic_message_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/time/fake_clock.h"
#include "webview_webkit/callback_channel.h"
#include "webview_webkit/host_api_channel.h"
#include "webview_webkit/host_api_codecs.h"

using toolkit::Bytes;
using toolkit::CustomValue;
using toolkit::StandardValue;
using toolkit::ValueList;
using toolkit::ValueMap;
using webview_webkit::codecForGroup;

namespace {

// One value and its exact bytes in one group's codec; the group decides which types the bytes can
// mean.
struct GroupFixture {
    const char* group;
    StandardValue value;
    Bytes bytes;
};

const CustomValue kRejectNoCredential{"AuthenticationChallengeResponse", {3, nullptr}};
// Shared by both codec tests: these bytes are valid in two of the groups and must be refused in
// "NSUrlHostApi".
const Bytes kRejectNoCredentialBytes{0x80, 0x0c, 0x02, 0x03, 3, 0, 0, 0, 0x00};

TEST(WebKitGroupCodecs, ByteFixturesPerGroup) {
    const std::vector<GroupFixture> fixtures = {
        // 128 is the challenge response in these two groups...
        {"WKWebViewHostApi", kRejectNoCredential, kRejectNoCredentialBytes},
        {"WKNavigationDelegateFlutterApi", kRejectNoCredential, kRejectNoCredentialBytes},
        // ...and a request in this one.
        {"WKUIDelegateFlutterApi",
         CustomValue{"NSUrlRequestData", {"http://a", nullptr, nullptr, ValueMap{}}},
         {0x80, 0x0c, 0x04, 0x07, 0x08, 'h', 't', 't', 'p', ':', '/', '/', 'a', 0x00, 0x00, 0x0d, 0x00}},
        {"WKUIDelegateFlutterApi",
         CustomValue{"WKMediaCaptureTypeData", {3}},
         {0x82, 0x0c, 0x01, 0x03, 3, 0, 0, 0}},
        {"WKWebViewHostApi",
         CustomValue{"NSKeyValueObservingOptionsEnumData", {0}},
         {0x85, 0x0c, 0x01, 0x03, 0, 0, 0, 0}},
        {"WKWebViewHostApi",
         CustomValue{"WKWebsiteDataTypeEnumData", {7}},
         {0x92, 0x0c, 0x01, 0x03, 7, 0, 0, 0}},
        {"NSObjectFlutterApi",
         CustomValue{"ObjectOrIdentifier", {9, true}},
         {0x81, 0x0c, 0x02, 0x03, 9, 0, 0, 0, 0x01}},
        // A list argument: each element carries its type byte.
        {"NSObjectHostApi",
         ValueList{1, 1, "URL", ValueList{CustomValue{"NSKeyValueObservingOptionsEnumData", {0}}}},
         {0x0c, 0x04, 0x03, 1,    0,    0,    0,    0x03, 1,    0, 0, 0, 0x07, 0x03,
          'U',  'R',  'L',  0x0c, 0x01, 0x80, 0x0c, 0x01, 0x03, 0, 0, 0, 0}},
        // A nested custom value (the injection time) is its bare field list.
        {"WKUserContentControllerHostApi",
         ValueList{5, CustomValue{"WKUserScriptData", {"s", ValueList{0}, true}}},
         {0x0c, 0x02, 0x03, 5,    0,    0, 0, 0x80, 0x0c, 0x03, 0x07,
          0x01, 's',  0x0c, 0x01, 0x03, 0, 0, 0,    0,    0x01}},
        {"WKNavigationDelegateFlutterApi",
         CustomValue{"WKNavigationActionData",
                     {ValueList{"u", nullptr, nullptr, ValueMap{}},
                      ValueList{true, ValueList{"u", nullptr, nullptr, ValueMap{}}}, 3}},
         {0x84, 0x0c, 0x03, 0x0c, 0x04, 0x07, 0x01, 'u',  0x00, 0x00, 0x0d, 0x00, 0x0c, 0x02, 0x01,
          0x0c, 0x04, 0x07, 0x01, 'u',  0x00, 0x00, 0x0d, 0x00, 0x03, 3,    0,    0,    0}},
    };
    for (const auto& f : fixtures) {
        // Both directions are checked against literal bytes. A round trip alone would miss a
        // mistake that encoding and decoding share.
        const auto codec = codecForGroup(f.group);
        EXPECT_EQ(codec->encodeMessage(f.value), f.bytes) << f.group;
        EXPECT_EQ(codec->decodeMessage(f.bytes), f.value) << f.group;
    }
}

TEST(WebKitGroupCodecs, TypeBytesOutsideTheGroupAndBadIndexesAreRejected) {
    // The first four rows use a type byte that the group does not define. The others have a known
    // type but a bad index: beyond the enumeration, negative, a text in place of a number, or, in
    // the last row, nested inside another value.
    const std::vector<std::pair<const char*, Bytes>> rejected = {
        {"WKUIDelegateFlutterApi", {0x86, 0x0c, 0x00}},
        {"NSUrlHostApi", kRejectNoCredentialBytes},
        {"NSObjectHostApi", {0x81, 0x0c, 0x01, 0x03, 0, 0, 0, 0}},
        {"WKWebViewHostApi", {0x93, 0x0c, 0x00}},
        // Indexes outside their enumerations.
        {"WKUIDelegateFlutterApi", {0x84, 0x0c, 0x01, 0x03, 3, 0, 0, 0}},
        {"WKWebViewHostApi", {0x80, 0x0c, 0x02, 0x03, 4, 0, 0, 0, 0x00}},
        {"NSObjectHostApi", {0x80, 0x0c, 0x01, 0x03, 0xff, 0xff, 0xff, 0xff}},
        {"NSObjectHostApi", {0x80, 0x0c, 0x01, 0x07, 0x01, 'x'}},
        {"WKUserContentControllerHostApi",
         {0x80, 0x0c, 0x03, 0x07, 0x01, 's', 0x0c, 0x01, 0x03, 2, 0, 0, 0, 0x01}},
    };
    // The error has to come from decoding itself, so that no value with an impossible index
    // reaches a caller.
    for (const auto& [group, bytes] : rejected) {
        EXPECT_THROW(codecForGroup(group)->decodeMessage(bytes), toolkit::FormatError) << group;
    }
}

TEST(WebKitHostApi, ReplyLengthDecidesSuccessOrError) {
    webview_sim::WebKitHostSim host;
    // A call with no scripted answer and one answered with null look the same to the caller: both
    // succeed with a null value.
    EXPECT_TRUE(testenv::waitFor(webview_webkit::callHostApi("WKWebViewHostApi", "reload", {1})).isNull());
    host.answerWith("WKWebViewHostApi.getCustomUserAgent", nullptr);
    EXPECT_TRUE(testenv::waitFor(webview_webkit::callHostApi("WKWebViewHostApi", "getCustomUserAgent", {1}))
                    .isNull());
    // The result is itself a list of two elements. It must come back whole and not be taken for an
    // error reply, which is also told by its length.
    host.answerWith("WKWebViewHostApi.evaluateJavaScript", ValueList{1, "x"});
    EXPECT_EQ(
        testenv::waitFor(webview_webkit::callHostApi("WKWebViewHostApi", "evaluateJavaScript", {1, "s"})),
        StandardValue(ValueList{1, "x"}));

    // The details of this error are a custom value, so they must pass through the group's codec in
    // an error reply as well.
    const CustomValue nsError{"NSErrorData", {5, "WKErrorDomain", nullptr}};
    host.failWith("WKWebViewHostApi.evaluateJavaScript", "FWFEvaluateJavaScriptError", nullptr, nsError);
    try {
        (void)testenv::waitFor(
            webview_webkit::callHostApi("WKWebViewHostApi", "evaluateJavaScript", {1, "s"}));
        FAIL() << "an error reply succeeded";
    } catch (const webview_webkit::HostApiException& e) {
        EXPECT_EQ(e.code(), "FWFEvaluateJavaScriptError");
        // The host sent no message, and the exception gives an empty text for it.
        EXPECT_EQ(e.message(), "");
        EXPECT_EQ(e.wireDetails(), StandardValue(nsError));
    }
    // Failed calls are recorded too, which is why the script evaluation appears twice.
    EXPECT_EQ(host.operations(),
              (std::vector<std::string>{"WKWebViewHostApi.reload", "WKWebViewHostApi.getCustomUserAgent",
                                        "WKWebViewHostApi.evaluateJavaScript",
                                        "WKWebViewHostApi.evaluateJavaScript"}));
}

TEST(WebKitHostApi, ATextResultOfAnotherKindFailsTheCall) {
    webview_sim::WebKitHostSim host;
    // Nothing is scripted yet, so the reply has no text and the result is empty; that is not an
    // error.
    EXPECT_EQ(testenv::waitFor(webview_webkit::callHostApiForText("NSUrlHostApi", "getAbsoluteString", {1})),
              std::nullopt);
    host.answerWith("NSUrlHostApi.getAbsoluteString", "https://a");
    EXPECT_EQ(testenv::waitFor(webview_webkit::callHostApiForText("NSUrlHostApi", "getAbsoluteString", {1})),
              std::optional<std::string>("https://a"));
    // A number is not converted to text: the call fails instead of returning "7".
    host.answerWith("NSUrlHostApi.getAbsoluteString", 7);
    EXPECT_THROW(
        (void)testenv::waitFor(webview_webkit::callHostApiForText("NSUrlHostApi", "getAbsoluteString", {1})),
        toolkit::TypeError);
}

TEST(WebKitHostApi, TwoElementReplyIsAnErrorEvenWithANullMessage) {
    // The handler is put directly on the channel that the call will use, which allows a reply of a
    // raw shape chosen by the test.
    const std::string name = webview_webkit::hostApiChannelName("WKWebViewHostApi", "reload");
    toolkit::BasicMessageChannel(name, codecForGroup("WKWebViewHostApi"), toolkit::ChannelSide::platform)
        .setMessageHandler([](StandardValue) -> toolkit::Task<StandardValue> {
            // A code and a null message, with no third element for details. Two elements are
            // enough to make it an error, and the absent details read as null.
            co_return ValueList{"boom", nullptr};
        });
    try {
        (void)testenv::waitFor(webview_webkit::callHostApi("WKWebViewHostApi", "reload", {1}));
        FAIL() << "a two-element reply succeeded";
    } catch (const webview_webkit::HostApiException& e) {
        EXPECT_EQ(e.code(), "boom");
        EXPECT_TRUE(e.wireDetails().isNull());
    }
}

// No simulated host is created, so nothing answers on the channel. The text contains the full
// channel name, so a change to how names are built shows up here as well.
TEST(WebKitHostApi, NoHostGivesTheChannelErrorText) {
    try {
        (void)testenv::waitFor(webview_webkit::callHostApi("NSObjectHostApi", "dispose", {3}));
        FAIL() << "a call without a host succeeded";
    } catch (const webview_webkit::HostApiException& e) {
        EXPECT_EQ(e.code(), "channel-error");
        EXPECT_EQ(e.message(),
                  "Unable to establish connection on channel: "
                  "\"dev.pelk.webview_webkit.NSObjectHostApi.dispose\".");
        EXPECT_TRUE(e.wireDetails().isNull());
    }
}

// The first argument chooses the outcome: no result, one result, a host exception with its own
// code, or some other exception. Reading it as text comes first, so an argument that is not text
// throws before any choice is made.
toolkit::Task<std::optional<StandardValue>> scriptedCallback(ValueList args) {
    const std::string what = args.at(0).as<std::string>();
    if (what == "none") co_return std::nullopt;
    if (what == "value") co_return StandardValue(CustomValue{"WKNavigationActionPolicyEnumData", {1}});
    if (what == "platform") throw webview_webkit::HostApiException("denied", "no", ValueList{1});
    throw std::runtime_error("mirror missing");
}

TEST(WebKitCallbacks, AnswersEmptyOneResultOrTheErrorList) {
    webview_sim::WebKitHostSim host;
    webview_webkit::setCallbackHandler("WKNavigationDelegateFlutterApi", "decidePolicyForNavigationAction",
                                       scriptedCallback);
    // Wraps the argument in the list that a callback receives and waits for the reply.
    const auto send = [&](StandardValue arg) {
        return testenv::waitFor(host.sendCallback(
            "WKNavigationDelegateFlutterApi.decidePolicyForNavigationAction", {std::move(arg)}));
    };
    // The outer optional is the reply itself, which is present even when the handler has no
    // result; the list inside is what is empty.
    EXPECT_EQ(send("none"), std::optional<StandardValue>(ValueList{}));
    EXPECT_EQ(send("value"),
              std::optional<StandardValue>(ValueList{CustomValue{"WKNavigationActionPolicyEnumData", {1}}}));
    // The handler's code, message and details come back unchanged as three elements.
    EXPECT_EQ(send("platform"), std::optional<StandardValue>(ValueList{"denied", "no", ValueList{1}}));
    const auto other = send("other");
    ASSERT_TRUE(other && other->is<ValueList>());
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(other->as<ValueList>().size(), 3u);
    EXPECT_EQ(other->as<ValueList>()[0], StandardValue("error"));
    // Only part of the text is required, so the reply may say more than the exception's own
    // message.
    EXPECT_NE(other->as<ValueList>()[1].as<std::string>().find("mirror missing"), std::string::npos);
    EXPECT_TRUE(other->as<ValueList>()[2].isNull());
    // A bad argument list also fails the call with code "error".
    EXPECT_EQ(send(5)->as<ValueList>().at(0), StandardValue("error"));
    // An empty handler takes the scripted one away, so that it does not answer in other tests.
    webview_webkit::setCallbackHandler("WKNavigationDelegateFlutterApi", "decidePolicyForNavigationAction",
                                       {});
}

}  // namespace
