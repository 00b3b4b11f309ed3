/*
 * Plays both ends of the web bridge between the note page and the player. A page message enters
 * the fake channel as a broadcast, the bridge runs the named method, and the answer lands in the
 * channel's list of posted texts. The bridge is process-wide, so the fixture attaches its own
 * channel for each test and sets the page address, without which requests are ignored. The last
 * test leaves the bridge aside and runs the delivery script in a JavaScript engine.
 */
#include <gtest/gtest.h>

#include <QJSEngine>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/user_actions.h"
#include "tests/pelk_video_paly/biz/feature_check_env.h"
#include "toolkit/async/broadcast.h"

namespace pelk {
namespace web_bridge_test {

using toolkit::Json;

// The page's end of the Windows web-message channel.
class FakeMessageChannel : public NoteWebMessageChannel {
public:
    // A message added here reaches the bridge through the listener it registered with
    // onWebMessage().
    toolkit::Broadcast<Json> fromPage;
    // Grows over the whole test and is never cleared, so answers are found by their position.
    std::vector<std::string> posted;

    toolkit::Task<void> postWebMessage(std::string text) override {
        posted.push_back(std::move(text));
        co_return;
    }
    toolkit::Subscription onWebMessage(std::function<void(const Json&)> onMessage,
                                       std::function<void(std::exception_ptr)> onError) override {
        return fromPage.listen(std::move(onMessage), std::move(onError));
    }
};

// A script-channel view that keeps the scripts run in it.
class FakeScriptView : public NoteScriptView {
public:
    std::vector<std::string> scripts;
    int mouseDowns = 0;
    toolkit::Task<void> runJavaScript(std::string script) override {
        scripts.push_back(std::move(script));
        co_return;
    }
    toolkit::Task<void> sendMouseDownEvent() override {
        ++mouseDowns;
        co_return;
    }
};

class WebBridgeTest : public ::testing::Test {
protected:
    testenv::FeatureCheckEnv env{"drive_v1"};
    std::shared_ptr<FakeMessageChannel> page = std::make_shared<FakeMessageChannel>();
    int renderStarts = 0;
    int renderFinishes = 0;

    WebBridgeTest() {
        webBridgeWin().attach(
            page, [this] { ++renderStarts; }, [this] { ++renderFinishes; });
        // The address shares the origin of Config::noteWebUrl(), which the bridge requires; the
        // query does not matter to that check.
        webBridgeWin().setPageUrl(QUrl(QString::fromStdString(Config::noteWebUrl() + "?id=note_1")));
    }

    // Sends `message` as the page would and returns the answers posted since.
    std::vector<Json> exchange(const Json& message) {
        // Whatever is posted from this position on belongs to this message. Posted work is drained
        // before reading, so an empty result means that the bridge stayed silent.
        const auto before = page->posted.size();
        page->fromPage.add(message);
        toolkit::drainPosted();
        std::vector<Json> out;
        for (auto i = before; i < page->posted.size(); ++i) out.push_back(Json::parse(page->posted[i]));
        return out;
    }
    static std::string request(const std::string& method, const Json& data = Json::object(),
                               const std::string& id = "r1") {
        // The result is text, because the page sends its JSON as a string; passed to exchange() it
        // becomes a Json string value.
        return Json{{"type", "REQUEST"}, {"id", id}, {"method", method}, {"data", data}}.dump();
    }
    // The single answer to a request of `method`.
    Json call(const std::string& method, const Json& data = Json::object()) {
        const auto answers = exchange(request(method, data));
        // EXPECT is used because ASSERT cannot return from a function with a result. A missing
        // answer fails here and gives a null Json, so the caller does not index an empty list.
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? Json() : answers[0];
    }
};

TEST_F(WebBridgeTest, WhatIsNotARequestObjectGetsNoAnswerAndDisturbsNothing) {
    // The values cover text that does not parse, text that parses to something other than an
    // object, a message that is not text, and objects whose type is not REQUEST.
    for (const Json& message : {Json(""), Json("[1,2]"), Json("{"), Json(42), Json("\"REQUEST\""),
                                Json(R"({"type":"RESPONSE","id":"x","method":"getAppVersion"})"),
                                Json(R"({"type":"ASK","id":"x","method":"getAppVersion"})")}) {
        SCOPED_TRACE(message.dump());
        EXPECT_TRUE(exchange(message).empty());
    }
    // A good request at the end shows that the bad ones left the bridge listening.
    EXPECT_EQ(call("getPlayPostion")["data"], (Json{{"position", 0}}));
}

TEST_F(WebBridgeTest, AnswersKeepTheirKeysInOrder) {
    args().parse({"appVersion=3.2.1"});
    EXPECT_EQ(page->posted.size(), 0u);
    exchange(request("getAppVersion"));
    ASSERT_EQ(page->posted.size(), 1u);
    // The raw text is compared because the order of the keys is part of the check: id, method,
    // data or error, then type.
    EXPECT_EQ(page->posted[0],
              R"({"id":"r1","method":"getAppVersion","data":{"appVersion":"3.2.1"},"type":"RESPONSE"})");

    exchange(request("nope", Json::object(), "r2"));
    EXPECT_EQ(page->posted[1], R"({"id":"r2","method":"nope","error":"invalid_method","type":"RESPONSE"})");

    // Without an id the answer still goes out, with an empty one.
    exchange(Json{{"type", "REQUEST"}, {"method", "seekVideo"}, {"data", {{"position", 3}}}}.dump());
    // A method without a result answers with a null "data" instead of leaving the key out.
    EXPECT_EQ(page->posted[2], R"({"id":"","method":"seekVideo","data":null,"type":"RESPONSE"})");
}

TEST_F(WebBridgeTest, TheMarksKeepTheFirstBlockOfEachTimeThatHasText) {
    struct Case {
        std::string name;
        Json blocks;
        std::vector<NoteTimeBlock> kept;
    };
    // With 5/a, 5/b and a blank text at 9, only 5/a stays. The text "12" is read as 12 and 12.9 is
    // cut to 12. An unreadable time becomes 0, so "soon" and null both land on 0, where the first
    // wins with its number 7 kept as the text "7"; the entry that is no object is skipped.
    const std::vector<Case> cases = {
        {"same time twice, blank text",
         Json::array({{{"time", 5}, {"content", "a"}},
                      {{"time", 5}, {"content", "b"}},
                      {{"time", 9}, {"content", " "}}}),
         {{5, "a"}}},
        {"time as text", Json::array({{{"time", "12"}, {"content", "x"}}}), {{12, "x"}}},
        {"time as a real number", Json::array({{{"time", 12.9}, {"content", "x"}}}), {{12, "x"}}},
        {"time unreadable, content a number",
         Json::array(
             {{{"time", "soon"}, {"content", 7}}, {{"time", nullptr}, {"content", "later"}}, "not a block"}),
         {{0, "7"}}},
        {"text kept as written", Json::array({{{"time", 1}, {"content", " a "}}}), {{1, " a "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = call("upateTimeBlocks", {{"blockList", c.blocks}});
        EXPECT_TRUE(answer["data"].is_null());
        // The whole list is compared after each case, so a call must replace the earlier marks,
        // not add to them.
        EXPECT_EQ(store().state().note.timeBlocks, c.kept);
    }
}

TEST_F(WebBridgeTest, PageStatisticsGoOutByTheirEventId) {
    struct Case {
        std::int64_t eventId;
        std::string shellEvent;
        std::string nameKey;
    };
    // The id picks the shell event, and the name goes under "pageName" for 2001 but under "arg1"
    // for the others. 2100 goes out as "fact.others".
    const std::vector<Case> cases = {
        {2001, "fact.pageview", "pageName"}, {2101, "fact.click", "arg1"},  {2201, "fact.exposure", "arg1"},
        {19999, "fact.event", "arg1"},       {2100, "fact.others", "arg1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eventId);
        const auto before = env.shell.sent().size();
        const Json answer =
            call("gavtStat",
                 {{"eventId", c.eventId}, {"arg1", "note_open"}, {"args", {{"k", "v"}, {"fid", "page"}}}});
        EXPECT_TRUE(answer.contains("data"));
        ASSERT_EQ(env.shell.sent().size(), before + 1);
        const Json& sent = env.shell.sent().back().message;
        EXPECT_EQ(sent["event"], c.shellEvent);
        EXPECT_EQ(sent["data"][c.nameKey], "note_open");
        EXPECT_EQ(sent["data"]["data"]["k"], "v");
        const Json videoArgs = videoManager().statBizArgs();
        // The page sent its own "fid"; wherever the video's arguments have the same key, the
        // video's value must win.
        for (const auto& [key, value] : videoArgs.items()) EXPECT_EQ(sent["data"]["data"][key], value) << key;
        if (c.shellEvent == "fact.others") {
            // The id is passed on as text, so the receiver can still tell which event was meant.
            EXPECT_EQ(sent["data"]["eventId"], "2100");
        }
    }
}

TEST_F(WebBridgeTest, TheUserIsToldToTheNotePageOnly) {
    args().parse({"plexid=px9"});
    store().dispatch(UpdateUserInfoAction{.isLogin = true,
                                          .uid = "u42",
                                          .userInfo = Json{{"name", "n"}},
                                          .memberInfo = Json{{"member_type", "SUPER_VIP"}}});
    electronChannel().cookies = "BDUSS=secret";
    const Json user = call("getUserInfo")["data"];
    // The whole object is compared, so a field added to the answer fails here too.
    EXPECT_EQ(user, (Json{{"uid", "u42"},
                          {"plexid", "px9"},
                          {"userInfo", {{"name", "n"}}},
                          {"memberInfo", {{"member_type", "SUPER_VIP"}}},
                          {"cookies", "BDUSS=secret"}}));

    const QUrl notePage(QString::fromStdString(Config::noteWebUrl()));
    QUrl otherPort = notePage;
    // port() falls back to the scheme's usual port when the address names none, so an https page
    // without a port is moved to 444.
    otherPort.setPort(notePage.port(notePage.scheme() == "https" ? 443 : 80) + 1);
    QUrl otherScheme = notePage;
    otherScheme.setScheme(notePage.scheme() == "https" ? "http" : "https");
    QUrl otherHost = notePage;
    otherHost.setHost("evil.example");
    // The first three each differ from the note page in one part of the origin, port, scheme or
    // host; the last two have no host at all.
    for (const QUrl& elsewhere : {otherPort, otherScheme, otherHost, QUrl("about:blank"), QUrl()}) {
        SCOPED_TRACE(elsewhere.toString().toStdString());
        // The address set here decides, since the requests themselves are the same as those a note
        // page sends.
        webBridgeWin().setPageUrl(elsewhere);
        EXPECT_TRUE(exchange(request("getUserInfo")).empty());
        EXPECT_TRUE(
            exchange(request("upateTimeBlocks", {{"blockList", {{{"time", 3}, {"content", "x"}}}}})).empty());
        // The request must have no effect either, not just no answer.
        EXPECT_TRUE(store().state().note.timeBlocks.empty());
    }
}

std::vector<std::string>& capturedLog() {
    // A static list, because qInstallMessageHandler() takes a plain function pointer and the
    // handler therefore cannot capture a local one.
    static std::vector<std::string> lines;
    return lines;
}

// Neither what the page sends nor what it is told reaches the log: the answers carry
// the user's cookies.
TEST_F(WebBridgeTest, NothingThePageSaysOrHearsIsLogged) {
    electronChannel().cookies = "BDUSS=cookie-secret";
    capturedLog().clear();
    // The handler serves the whole process, so nothing before the restoring call below may leave
    // the test early.
    const auto previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            capturedLog().push_back(text.toStdString());
        });
    exchange(request("getUserInfo"));
    exchange("{\"page-secret\"");
    exchange(Json{{"type", "SECRET-TYPE"}, {"method", "page-secret"}}.dump());
    exchange(request("page-secret"));
    qInstallMessageHandler(previous);
    // The user request and the unknown method are answered; the broken text and the unknown type
    // are not. The count shows that the messages really went through the bridge, so a log without
    // them means something.
    ASSERT_EQ(page->posted.size(), 2u);
    for (const auto& line : capturedLog()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }
}

TEST_F(WebBridgeTest, BroadcastsRunWithoutAnAnswer) {
    const Json broadcast = {{"type", "BROADCAST"}, {"method", "onNoteRenderStart"}};
    EXPECT_TRUE(exchange(broadcast.dump()).empty());
    EXPECT_EQ(renderStarts, 1);
    // An unknown method is passed over in silence here, where a request would get
    // "invalid_method".
    EXPECT_TRUE(exchange(Json{{"type", "BROADCAST"}, {"method", "nope"}}.dump()).empty());
    // Sent as a request, a render report is answered, with null data.
    EXPECT_EQ(call("onNoteRenderFinish")["data"], Json());
    EXPECT_EQ(renderFinishes, 1);
}

TEST_F(WebBridgeTest, FocusNeedsTheScriptView) {
    // Without a script view the request is answered with an error, and detaching the view below
    // brings that error back.
    EXPECT_TRUE(call("focusWebview").contains("error"));

    auto view = std::make_shared<FakeScriptView>();
    webBridgeWin().attachScriptView(view, [] {});
    const auto answers = exchange(request("focusWebview"));
    EXPECT_EQ(view->mouseDowns, 1);
    ASSERT_EQ(view->scripts.size(), 1u);
    webBridgeWin().detachScriptView(view.get());
    EXPECT_TRUE(call("focusWebview").contains("error"));
}

// The delivery script run by a JavaScript engine over a page that keeps what it gets.
TEST(NoteDeliveryScriptTest, ThePageFunctionGetsTheTextExactly) {
    // Each text holds characters that could break a script literal: quotes, backslashes, line
    // breaks and a closing script tag. U+2028 and U+2029 ended string literals in JavaScript
    // before ES2019, and the emoji takes two UTF-16 units.
    const std::vector<std::string> texts = {
        R"({"id":"a'b","data":"back\\slash \"quoted\""})",
        "line\nbreak\r\tand\u2028separators\u2029</script>",
        "中文 and emoji \U0001F600",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        // A new engine for each text, so that a value left by the one before cannot pass for this
        // one.
        QJSEngine engine;
        engine.installExtensions(QJSEngine::ConsoleExtension);
        // QJSEngine has no window object, so the global object takes that name. A function set on
        // it is then found the way a page would find it.
        engine.evaluate(
            "var window = this; var got = null;"
            "window.onReceiveMacWebViewMessage = function (t) { got = t; };");
        const QJSValue ran = engine.evaluate(QString::fromStdString(noteDeliveryScript(text)));
        ASSERT_FALSE(ran.isError()) << ran.toString().toStdString();
        EXPECT_EQ(engine.globalObject().property("got").toString().toStdString(), text);
    }
    QJSEngine without;
    // This page lacks the receiving function, and its console keeps the message, so the script's
    // complaint can be read back.
    without.evaluate(
        "var window = this; var complained = '';"
        "var console = { error: function (m) { complained = m; } };");
    without.evaluate(QString::fromStdString(noteDeliveryScript("{}")));
    EXPECT_EQ(without.globalObject().property("complained").toString(),
              "window.onReceiveMacWebViewMessage IS NOT EXIST");
}

}  // namespace web_bridge_test
}  // namespace pelk
