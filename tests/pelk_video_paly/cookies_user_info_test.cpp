/*
 * Plays the host shell to check how cookies and user information travel through the window. A test
 * starts an update, answers the request the fake shell recorded, and then looks at the channel,
 * the request service's cookie jar, the remote settings, the statistics parameters and the store.
 * The order inside an update matters: base parameters go out first, then the remote settings are
 * replaced, and the user slice is written last. A reply with a bad part therefore leaves the
 * earlier steps done and the later ones undone.
 */
#include <gtest/gtest.h>

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>
#include <string>
#include <vector>

#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/bridge/inbound_handlers.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/wait_for.h"
#include "toolkit/core/errors.h"

namespace {

using pelk::electronChannel;
using toolkit::Json;

// Builds remote settings with the single key "switch", in the nested form the settings service
// reads.
Json remote(Json value) {
    return Json{{"switch", Json::array({Json{{"items", Json::array({Json{{"value", std::move(value)}}})}}})}};
}

Json goodUserInfo() {
    return Json{{"userInfo", {{"name", "n"}}},
                {"memberInfo", {{"member_type", "SUPER_VIP"}}},
                {"isLogin", true},
                {"uid", "u1"},
                {"abResUserMapData", remote("1")}};
}

class CookiesUserInfoTest : public ::testing::Test {
protected:
    // These arguments come back in the base parameters as playerId, b_type, b_stype and b_from,
    // and the action decides between the video and the audio set.
    void startWindow(const std::string& action = "video") {
        electronChannel().initArgs(
            {"--playerId=p1", "--type=t", "--subType=s", "--from=f", "--action=" + action});
    }

    // Runs the user-information update against `reply` and hands back its task.
    toolkit::Task<void> updateWith(Json reply) {
        // The request is already recorded when the call returns, so back() on the next line is
        // this update's own request. The reply has to carry its id to reach the waiting task.
        auto task = pelk::ElectronChannel::updateUserInfo();
        shell.reply(shell.requests("account.getUserInfo").back()["id"], std::move(reply));
        return task;
    }

    std::vector<Json> baseParamsSent() {
        std::vector<Json> out;
        // The outer "data" is the request's payload, and the parameters sit in a second "data"
        // within it.
        for (const auto& r : shell.requests("fact.baseParams")) out.push_back(r["data"]["data"]);
        return out;
    }

    std::vector<std::string> funnelActions() {
        std::vector<std::string> out;
        for (const auto& r : shell.requests("fact.event")) out.push_back(r["data"]["data"]["action"]);
        return out;
    }

    // Lists what the jar would send to the cloud's base address, so a cookie stored for another
    // host would not show up.
    std::string cloudCookies() {
        std::string text;
        const QUrl url(QString::fromStdString(pelk::RequestService::BASE_URL()));
        for (const auto& c : pelk::service().cookieJar().cookiesForUrl(url))
            text += c.toRawForm(QNetworkCookie::NameAndValueOnly).toStdString() + ";";
        return text;
    }

    testenv::FakeShell shell;
};

TEST_F(CookiesUserInfoTest, CookieTextIsKeptAndHandedToTheRequestService) {
    // The plain fetch goes first and the start-up fetch second, so the single "data_init" expected
    // at the end can be told from one per fetch.
    for (bool init : {false, true}) {
        SCOPED_TRACE(init);
        auto task = pelk::ElectronChannel::getCookies(init);
        EXPECT_EQ(shell.requests("sys.cookies").back()["data"], Json::object());
        shell.reply(shell.requests("sys.cookies").back()["id"], Json{{"str", init ? "sid=2" : "sid=1"}});
        testenv::waitFor(std::move(task));
        EXPECT_EQ(electronChannel().cookies, init ? "sid=2" : "sid=1");
        // The second text replaces the first under the same name, so the jar holds one cookie and
        // not two.
        EXPECT_EQ(cloudCookies(), init ? "sid=2;" : "sid=1;");
    }
    // Only the start-up fetch reports the funnel's data step.
    EXPECT_EQ(funnelActions(), std::vector<std::string>{"data_init"});
    shell.answerAll();
}

TEST_F(CookiesUserInfoTest, AMisshapenCookieReplyFailsAndKeepsTheText) {
    electronChannel().updateCookies("sid=keep");
    // Covers a null reply, a map without "str" and a "str" that is not text. Each must fail before
    // the stored text is touched.
    for (const Json& bad : {Json(), Json::object(), Json{{"str", 5}}}) {
        SCOPED_TRACE(bad.dump());
        auto task = pelk::ElectronChannel::getCookies();
        shell.reply(shell.requests("sys.cookies").back()["id"], bad);
        EXPECT_THROW(testenv::waitFor(std::move(task)), toolkit::TypeError);
        EXPECT_EQ(electronChannel().cookies, "sid=keep");
    }
}

TEST_F(CookiesUserInfoTest, UserInformationBecomesBaseParamsRemoteConfigurationAndTheUserSlice) {
    startWindow();
    electronChannel().updateCookies("sid=1");
    testenv::waitFor(updateWith(goodUserInfo()));
    const auto sent = baseParamsSent();
    ASSERT_EQ(sent.size(), 1u);
    // Comparing the dumped text also fixes the order of the keys, which a comparison of the values
    // need not do.
    EXPECT_EQ(sent[0].dump(),
              R"({"user_type":"SUPER_VIP","login_status":1,"sessionID":"u1","platform_player":"kestel",)"
              R"("trovid":"u1","playerId":"p1","b_type":"t","b_stype":"s","b_from":"f","b_module":8,)"
              R"("pl_type":"Kestel","video_entry_type":"openWindow","flutter_window_type":"videoplayer"})");
    EXPECT_EQ(pelk::CMSService::shared().getValue("switch", pelk::CMSService::ValueType::boolean),
              Json(true));
    const auto& user = pelk::store().state().user;
    EXPECT_TRUE(user.isLogin);
    EXPECT_EQ(user.uid, "u1");
    // The cookie in the user slice comes from the text the channel already held, as the reply
    // contains none.
    EXPECT_EQ(user.cookie, "sid=1");
    EXPECT_EQ(user.userInfo, (Json{{"name", "n"}}));
    EXPECT_TRUE(user.isSVip());
    EXPECT_EQ(electronChannel().userInfoReply(), goodUserInfo());
    shell.answerAll();
}

TEST_F(CookiesUserInfoTest, AnAudioWindowEndsWithItsOwnKeysAndASignedOutUserWithStatusZero) {
    startWindow("audio");
    Json reply = goodUserInfo();
    reply["isLogin"] = false;
    // Without the member information the update fails in the end, but the parameters have gone out
    // by then, with an empty user type.
    reply.erase("memberInfo");
    EXPECT_THROW(testenv::waitFor(updateWith(reply)), toolkit::TypeError);
    const auto sent = baseParamsSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["login_status"], 0);
    EXPECT_EQ(sent[0]["user_type"], "");
    std::vector<std::string> tail;
    for (const auto& item : sent[0].items()) tail.push_back(item.key());
    // The first 11 keys, from user_type to pl_type, are common to both kinds of window. What
    // follows belongs to the audio window, and its order is checked too.
    tail.erase(tail.begin(), tail.begin() + 11);
    EXPECT_EQ(tail, (std::vector<std::string>{"loop_mode", "page", "b", "flutter_window_type",
                                              "video_entry_type"}));
    EXPECT_EQ(sent[0]["flutter_window_type"], "audioplayer");
    shell.answerAll();
}

TEST_F(CookiesUserInfoTest, AMisshapenReplyStopsWhereItsBadPartIsRead) {
    startWindow();
    testenv::waitFor(updateWith(goodUserInfo()));
    const auto userBefore = pelk::store().state().user;
    struct Case {
        const char* name;
        Json reply;
        // Tells whether the base parameters still went out before the bad part was read.
        bool paramsSent;
        bool remoteReplaced;
    };
    // Changes the switch to "0" and the uid to "u2" so that each step that does run leaves a
    // trace. The bad value is written last and so wins over both when its key is one of them.
    auto with = [](const char* key, Json value) {
        Json r = goodUserInfo();
        r["abResUserMapData"] = remote("0");
        r["uid"] = "u2";
        r[key] = std::move(value);
        return r;
    };
    const std::vector<Case> cases = {
        {"not a map", Json(), false, false},
        {"remote configuration", with("abResUserMapData", Json::array()), true, false},
        {"uid", with("uid", 7), true, true},
        {"isLogin", with("isLogin", 1), true, true},
        {"userInfo", with("userInfo", "x"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back to "1" each round, because a case that gets as far as the settings leaves "0"
        // behind.
        pelk::CMSService::shared().setData(remote("1"));
        const auto paramsBefore = baseParamsSent().size();
        EXPECT_THROW(testenv::waitFor(updateWith(c.reply)), toolkit::TypeError);
        EXPECT_EQ(baseParamsSent().size(), paramsBefore + (c.paramsSent ? 1 : 0));
        // The switch reads false once the reply's "0" has replaced the settings, and true while
        // the "1" from the top of the round still stands.
        EXPECT_EQ(pelk::CMSService::shared().getValue("switch", pelk::CMSService::ValueType::boolean),
                  Json(!c.remoteReplaced));
        // In each case the user slice stays exactly as the good update left it, with no field
        // taken over singly.
        EXPECT_EQ(pelk::store().state().user, userBefore);
    }
    shell.answerAll();
}

TEST_F(CookiesUserInfoTest, TheShellsPushesRunThroughTheInboundTable) {
    startWindow();
    pelk::bridge().setInboundHandlers(pelk::inboundHandlers());
    auto request = [&](const std::string& id, const std::string& event, Json data) {
        Json req{{"id", id}, {"event", event}, {"data", std::move(data)}};
        testenv::waitFor(shell.call("base_req", req.dump()));
        // The call only hands the request in. Posted work has to run before the handler's effect
        // and its answer can be checked.
        toolkit::drainPosted();
    };
    auto replyTo = [&](const std::string& id) {
        for (const auto& s : shell.sent())
            if (s.method == "base_res" && s.message["id"] == id) return s.message;
        // A null result means that no answer with this id has been sent.
        return Json();
    };

    request("c1", "flutter.updateCookies", Json{{"str", "sid=9"}});
    EXPECT_EQ(replyTo("c1").dump(), R"({"id":"c1","data":null})");
    EXPECT_EQ(electronChannel().cookies, "sid=9");
    EXPECT_EQ(cloudCookies(), "sid=9;");
    request("c2", "flutter.updateCookies", Json{{"str", 1}});
    // A bad payload is answered with an error instead of being dropped, and the cookie text from
    // "c1" stays.
    EXPECT_TRUE(replyTo("c2").contains("err_msg"));
    EXPECT_EQ(electronChannel().cookies, "sid=9");

    // Answered before the new information has been fetched.
    request("u1", "flutter.updateUserInfo", Json::object());
    EXPECT_EQ(replyTo("u1").dump(), R"({"id":"u1","data":null})");
    ASSERT_EQ(shell.requests("account.getUserInfo").size(), 1u);
    // The shell's answer comes after the push was acknowledged, and still ends up in the store.
    shell.reply(shell.requests("account.getUserInfo")[0]["id"], goodUserInfo());
    EXPECT_EQ(pelk::store().state().user.uid, "u1");

    // As a broadcast: the same handler, no answer.
    const auto sentBefore = shell.sent().size();
    testenv::waitFor(shell.call(
        "base_broadcast",
        Json{{"id", "b"}, {"event", "flutter.updateCookies"}, {"data", {{"str", "sid=b"}}}}.dump()));
    toolkit::drainPosted();
    EXPECT_EQ(electronChannel().cookies, "sid=b");
    EXPECT_EQ(shell.sent().size(), sentBefore);
    shell.answerAll();
}

}  // namespace
