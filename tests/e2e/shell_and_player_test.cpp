/*
 * Tests the shell and the player as real processes, without needing a display. The first group
 * starts the shell and follows its JSON log; the PlayerOverSocket tests take the shell's place and
 * exchange line frames with the player themselves; the last test runs the player alone with broken
 * arguments. In the log tests, successive waits on one ShellLog only move forward, so a chain of
 * waits also proves an order. Those tests stop the shell before asserting, because a failed
 * assertion leaves the test at once.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <set>

#include "tests/e2e/processes.h"
#include "toolkit/channels/line_frame.h"
#include "toolkit/core/redact.h"
#include "toolkit/json/json_parse.h"

using e2e::Json;

namespace {

bool isEvent(const Json& entry, const char* kind, const char* event) {
    return entry.value("kind", "") == kind && entry.value("event", "") == event;
}

// Off until start-up installs the window package's hooks: without them no window is
// set up, so no show broadcast comes.
TEST(ShellAndPlayer, PlayingAClipSetsUpTheWindowThenShowsIt) {
    QProcess shell;
    e2e::startShell(shell, e2e::sampleClip());
    e2e::ShellLog log(shell);
    const bool shown =
        log.waitFor([](const Json& e) { return isEvent(e, "broadcast", "ON_FLUTTER_WINDOW_VIDEO_SHOW"); });
    e2e::stop(shell);
    ASSERT_TRUE(shown) << "no show broadcast; the log held " << log.entries().size() << " lines";
    // Searches the entries already read from the beginning, so it finds the set-up even though the
    // wait above has passed it.
    const int setup = log.indexOf("request", "fact.setup");
    // Needed before the comparison, since a missing set-up gives -1 and would count as earlier
    // than the broadcast.
    ASSERT_GE(setup, 0);
    EXPECT_LT(setup, log.indexOf("broadcast", "ON_FLUTTER_WINDOW_VIDEO_SHOW"));
}

// The shell's requests come from its command line, a script file or its standard input.
TEST(ShellAndPlayer, AnUnknownShellRequestIsAnsweredInvalidMethodUnderItsId) {
    // The event name, a space and the arguments as JSON: the same text is used for the option, the
    // script and standard input.
    const char* const command = R"(no.such.request {"a": 1})";
    QTemporaryDir folder;
    const QString script = folder.path() + "/commands.txt";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("# a comment, then the command\n") + command + "\n");
    // Closing writes out the buffered text, so the shell finds the whole script when it opens it.
    file.close();
    struct Case {
        const char* name;
        QStringList options;
        bool viaStdin;
    };
    const std::vector<Case> cases = {
        {"--send", {"--send", command}, false},
        {"--script", {"--script", script}, false},
        {"standard input", {}, true},
    };
    for (const auto& c : cases) {
        QProcess shell;
        e2e::startShell(shell, "f0123456789abcdef", c.options);
        if (c.viaStdin) shell.write(QByteArray(command) + "\n");
        e2e::ShellLog log(shell);
        std::string id;
        // Keeps the id under which the shell sent the command, so that the reply can be matched to
        // it and not to another request's.
        const bool sent = log.waitFor([&id](const Json& e) {
            if (!isEvent(e, "sent_request", "no.such.request")) return false;
            id = e.at("id");
            return true;
        });
        Json reply;
        // Waits only if the request was seen: with the id still empty, a reply that carries no id
        // would match.
        const bool answered = sent && log.waitFor([&id, &reply](const Json& e) {
            if (e.value("kind", "") != "reply" || e.value("id", "") != id) return false;
            reply = e;
            return true;
        });
        e2e::stop(shell);
        ASSERT_TRUE(sent) << c.name;
        ASSERT_TRUE(answered) << c.name;
        EXPECT_EQ(reply.value("err_msg", ""), "invalid_method") << c.name;
        EXPECT_FALSE(reply.contains("unknown_id")) << c.name;
        EXPECT_EQ(log.entries()[static_cast<std::size_t>(log.indexOf("sent_request", "no.such.request"))].at(
                      "data"),
                  (Json{{"a", 1}}))
            << c.name;
    }
}

// The statistics base parameters, key by key in the order the shell's statistics read
// them, of the shell's default user (or a signed-out one) in a window of each kind.
TEST(ShellAndPlayer, TheUserInformationIsAskedForAtStartAndOnEachPushAndSentAsBaseParams) {
    // Builds the parameters that all windows share. With uid "100000001" the expected sessionID is
    // the redaction mark while trovid keeps the number; with an empty uid both are empty, as there
    // is nothing to mask.
    auto baseParams = [](const char* userType, int loginStatus, const char* uid, const char* subType) {
        // The shell's log masks whatever stands under a session name.
        const Json session = *uid ? Json(std::string(toolkit::redactedMark)) : Json(uid);
        return Json{{"user_type", userType}, {"login_status", loginStatus},
                    {"sessionID", session},  {"platform_player", "kestel"},
                    {"trovid", uid},         {"playerId", "player-e2e"},
                    {"b_type", "local"},     {"b_stype", subType},
                    {"b_from", "shell"},     {"b_module", 8},
                    {"pl_type", "Kestel"}};
    };
    auto asVideo = [](Json params) {
        params["video_entry_type"] = "openWindow";
        params["flutter_window_type"] = "videoplayer";
        return params;
    };
    // The expected parameters are compared as dumped text, so keep the order in which keys are
    // added here; it differs from the video window's.
    auto asAudio = [](Json params) {
        params["loop_mode"] = "list_loop";
        params["page"] = "page_clouddrive_audioplayer";
        params["b"] = "audioplayer";
        params["flutter_window_type"] = "audioplayer";
        params["video_entry_type"] = "openWindow";
        return params;
    };
    struct Case {
        const char* name;
        QStringList options;
        Json expected;
        // An audio window on a local file can never play: it ends once its start fails,
        // before a push can come.
        bool staysForThePush = true;
    };
    // The signed-out case replaces the shell's answer to account.getUserInfo through --reply and
    // expects an empty user type, login status 0 and no uid.
    const std::vector<Case> cases = {
        {"video", {}, asVideo(baseParams("SUPER_VIP", 1, "100000001", "video"))},
        {"audio", {"--audio"}, asAudio(baseParams("SUPER_VIP", 1, "100000001", "audio")), false},
        {"signed out",
         {"--reply", R"(account.getUserInfo={"userInfo":{},"memberInfo":{},"isLogin":false,"uid":"",)"
                     R"("abResUserMapData":{}})"},
         asVideo(baseParams("", 0, "", "video"))},
    };
    for (const auto& c : cases) {
        QProcess shell;
        // The fixed playerId is what lets the expected parameters name "player-e2e".
        e2e::startShell(shell, e2e::sampleClip(), QStringList{"--arg", "playerId=player-e2e"} + c.options);
        e2e::ShellLog log(shell);
        std::vector<Json> sent;
        // One round: a request for the user information and, later in the log, the base parameters
        // sent from it. Each round appends one entry to `sent`, so the same function serves the
        // start and the push.
        auto askedThenSent = [&log, &sent] {
            return log.waitFor([](const Json& e) { return isEvent(e, "request", "account.getUserInfo"); }) &&
                   log.waitFor([&sent](const Json& e) {
                       // The player adds its own "video_id" with base parameters of its own.
                       if (!isEvent(e, "request", "fact.baseParams") ||
                           !e.at("data").at("data").contains("platform_player"))
                           return false;
                       sent.push_back(e.at("data").at("data"));
                       return true;
                   });
        };
        const bool atStart = askedThenSent();
        // Only the round at the start is checked for this window; `sent` then holds a single
        // entry.
        if (!c.staysForThePush) {
            e2e::stop(shell);
            ASSERT_TRUE(atStart) << c.name
                                 << ": no user information asked for or no base parameters at start";
            for (const auto& params : sent) EXPECT_EQ(params.dump(), c.expected.dump()) << c.name;
            continue;
        }
        shell.write("flutter.updateUserInfo\n");
        // Waits for the push itself to appear in the log before the second round, so the request
        // and parameters counted next come after the push.
        const bool onPush = atStart && log.waitFor([](const Json& e) {
            return isEvent(e, "sent_request", "flutter.updateUserInfo");
        }) && askedThenSent();
        e2e::stop(shell);
        ASSERT_TRUE(atStart) << c.name << ": no user information asked for or no base parameters at start";
        ASSERT_TRUE(onPush) << c.name << ": none after the push";
        // Both rounds, at start and after the push, must have sent exactly the same parameters.
        for (const auto& params : sent) EXPECT_EQ(params.dump(), c.expected.dump()) << c.name;
    }
}

TEST(ShellAndPlayer, TheShellEndsWithThePlayersExitCode) {
    struct Case {
        const char* player;
        int code;
    };
    // The first two stand in for players that end at once with codes 1 and 0, which the shell must
    // pass on. The third cannot be started at all, and the shell is expected to end with 2.
    for (const auto& c : {Case{"/bin/false", 1}, Case{"/bin/true", 0}, Case{"/nonexistent/pelk_player", 2}}) {
        QProcess shell;
        shell.setProcessEnvironment(e2e::childEnvironment());
        shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Started directly, because startShell would put the built player on the command line.
        shell.start(PELK_SHELL_PATH, {"play", "f01", "--player", c.player});
        ASSERT_TRUE(shell.waitForFinished(e2e::kProcessTimeoutMs)) << c.player;
        EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit) << c.player;
        EXPECT_EQ(shell.exitCode(), c.code) << c.player;
        // The log is read after the shell has ended: QProcess keeps the output, and waitFor takes
        // in the buffered lines before it looks at the process state.
        e2e::ShellLog log(shell);
        EXPECT_TRUE(log.waitFor([](const Json& e) { return e.value("kind", "") == "exit"; })) << c.player;
    }
}

// The test is the shell here: it speaks to a real player over its socket.
class PlayerOverSocket : public ::testing::Test {
protected:
    void SetUp() override {
        // Takes effect only when set before listen(); it limits the socket to the current user.
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        // A fresh UUID in the name keeps test runs at the same time from meeting on one socket.
        // Listening comes before the player's start, because the player is given the socket's name
        // and connects to it.
        ASSERT_TRUE(m_server.listen("pelk-e2e-" + QUuid::createUuid().toString(QUuid::Id128)));
        const QStringList arguments = e2e::sampleClipPlayerArguments(m_server.fullServerName());
        m_player.setProcessEnvironment(e2e::childEnvironment());
        m_player.setProcessChannelMode(QProcess::ForwardedChannels);
        m_player.start(PELK_PLAYER_PATH, arguments);
        ASSERT_TRUE(m_player.waitForStarted(e2e::kProcessTimeoutMs));
        ASSERT_TRUE(m_server.waitForNewConnection(e2e::kProcessTimeoutMs)) << "the player did not connect";
        // The socket belongs to the server object, so the fixture does not delete it.
        m_window = m_server.nextPendingConnection();
    }
    void TearDown() override { e2e::stop(m_player); }

    // Reads the player's frames until `match` holds for one, given its channel method and
    // message. Every request is answered with an empty object (a cookie text for the
    // cookies) first, unless its event is held: the test answers those itself.
    bool readUntil(const std::function<bool(const std::string& method, const Json& message)>& match,
                   Json* found) {
        // One deadline covers the whole call, however many frames arrive in between.
        QDeadlineTimer deadline(e2e::kProcessTimeoutMs);
        while (!deadline.hasExpired() && m_window->state() == QLocalSocket::ConnectedState) {
            while (m_window->canReadLine()) {
                const QByteArray line = m_window->readLine().trimmed();
                // std::get throws when the line does not decode to a method call, so a bad frame
                // from the player fails the test.
                auto call = std::get<toolkit::MethodCall>(toolkit::decodeLineFrame(line.toStdString()));
                // The arguments are JSON text inside the JSON frame, so they are parsed a second
                // time.
                Json message = toolkit::parseJson(call.arguments.get<std::string>());
                // A cookie request gets a cookie text: without one the window cannot start.
                const std::string event = message.value("event", "");
                // The answer goes out before the match is tried, so a request that the caller
                // waits for has already been answered unless its event is held.
                if (call.method == "base_req" && !m_held.contains(event))
                    answer(message.at("id"),
                           event == "sys.cookies" ? Json{{"str", "sid=1"}} : Json::object());
                // Returns in the middle of the loop: frames not yet read stay in the socket for
                // the next call.
                if (match(call.method, message)) return *found = message, true;
            }
            m_window->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        }
        return false;
    }
    // Until a request for `event` or a reply with `replyId`.
    bool readUntil(const std::string& event, const std::string& replyId, Json* found) {
        // Callers pass an empty text for the side they do not wait for; a message that carries an
        // event or id never equals it.
        return readUntil(
            [&](const std::string& method, const Json& message) {
                return (method == "base_req" && message.value("event", "") == event) ||
                       (method == "base_res" && message.value("id", "") == replyId);
            },
            found);
    }
    void answer(const Json& id, const Json& data) { send("base_res", Json{{"id", id}, {"data", data}}); }
    void send(const char* method, const Json& message) {
        sendRaw(toolkit::encodeLineFrame(method, message.dump()));
    }
    // Writes the bytes as they are, which lets a test send frames that the encoder would not
    // produce.
    void sendRaw(const std::string& bytes) {
        m_window->write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Pushes the bytes out now instead of leaving them to an event loop.
        m_window->flush();
    }

    QLocalServer m_server;
    QProcess m_player;
    QLocalSocket* m_window = nullptr;
    // Events that readUntil leaves unanswered. Fill it before the first read that could meet such
    // a request.
    std::set<std::string> m_held;
};

TEST_F(PlayerOverSocket, MalformedFramesAreDroppedAndThePlayerStillAnswers) {
    Json setup;
    // Waiting for the set-up brings the player past its start, with the requests on the way, such
    // as the cookies, answered.
    ASSERT_TRUE(readUntil("fact.setup", "", &setup));
    // The raw entries spoil the frame or its arguments: no JSON, an array, a missing field, bytes
    // that are not UTF-8, a megabyte of letters. Those made by encodeLineFrame are well-formed
    // frames with a wrong message: an array, a request without an id, a number as id or event,
    // JSON cut short. Each raw entry ends in a newline, so that it stays a line of its own.
    const std::vector<std::string> malformed = {
        "not json\n",
        R"([{"method":"base_req","args":"{}"}])"
        "\n",
        R"({"method":"base_req"})"
        "\n",
        R"({"args":"{\"id\":\"x\"}"})"
        "\n",
        "{\"method\":\"base_req\",\"args\":\"{\\\"id\\\":\\\"\xff\xfe\\\"}\"}\n",
        "{\"method\":\"base_req\",\"args\":\"" + std::string(1024 * 1024, 'a') + "\"}\n",
        toolkit::encodeLineFrame("base_req", "[1,2]"),
        toolkit::encodeLineFrame("base_req", R"({"event":"window.close","data":{}})"),
        toolkit::encodeLineFrame("base_res", R"({"id":7,"data":"x"})"),
        toolkit::encodeLineFrame("base_broadcast", R"({"event":5})"),
        toolkit::encodeLineFrame("base_req", "{\"id\":\"1\",\"event\":"),
    };
    for (const auto& frame : malformed) sendRaw(frame);
    // A well-formed request with an unknown event, sent last: its reply shows that the player has
    // read past all the frames above.
    send("base_req", Json{{"id", "probe-1"}, {"event", "no.such.request"}, {"data", Json::object()}});
    Json reply;
    ASSERT_TRUE(readUntil("", "probe-1", &reply)) << "the player stopped answering";
    EXPECT_EQ(reply.value("err_msg", ""), "invalid_method");
    EXPECT_EQ(m_player.state(), QProcess::Running);
}

// The window's start waits for its user information before it reports the window
// open; a push of the user information asks again. Answered in reverse order, each
// request goes on with its own reply: the open report follows the start's data.
TEST_F(PlayerOverSocket, TwoRequestsAnsweredInReverseOrderEachResolveWithTheirOwnData) {
    // Set before anything is read, so that both requests for the user information stay open until
    // the test answers them.
    m_held = {"account.getUserInfo"};
    auto userInfo = [](const char* uid) {
        return Json{{"userInfo", Json::object()},
                    {"memberInfo", Json{{"member_type", "NORMAL"}}},
                    {"isLogin", true},
                    {"uid", uid},
                    {"abResUserMapData", Json::object()}};
    };
    Json atStart;
    ASSERT_TRUE(readUntil("account.getUserInfo", "", &atStart));
    // The push arrives while the first request is still unanswered, which makes the player ask a
    // second time.
    send("base_req", Json{{"id", "push-1"}, {"event", "flutter.updateUserInfo"}, {"data", Json::object()}});
    Json onPush;
    ASSERT_TRUE(readUntil("account.getUserInfo", "", &onPush));
    // The replies are told apart by id alone, so the two requests must not share one.
    ASSERT_NE(atStart.at("id"), onPush.at("id"));

    // The later request is answered first; a player that matched replies by arrival would swap the
    // two users.
    answer(onPush.at("id"), userInfo("uid-of-the-push"));
    answer(atStart.at("id"), userInfo("uid-of-the-start"));
    // Collects the session of each set of user parameters until the open report. On the socket the
    // session is readable, unlike in the shell's log, so it shows which reply was used.
    std::vector<std::string> order;
    Json opened;
    const bool reported = readUntil(
        [&order](const std::string& method, const Json& message) {
            if (method != "base_req") return false;
            const Json& data = message.value("data", Json::object());
            // The user's base parameters; the playback sends others of its own.
            if (message.value("event", "") == "fact.baseParams" && data.at("data").contains("sessionID"))
                order.push_back(data.at("data").value("sessionID", ""));
            return message.value("event", "") == "fact.event" &&
                   data.value("arg1", "") == "platform_pc_open_player_success";
        },
        &opened);
    ASSERT_TRUE(reported) << "the window never reported itself open";
    // Compares the whole list, so a missing, repeated or additional set of parameters before the
    // open report fails too.
    EXPECT_EQ(order, (std::vector<std::string>{"uid-of-the-push", "uid-of-the-start"}));
}

TEST(PlayerLaunch, BadLaunchArgumentsEndWithAMessageAndAnErrorCode) {
    struct Case {
        const char* name;
        QStringList arguments;
        const char* cause;
    };
    const QStringList media = {"--type=local", "--subType=video", "--from=shell", "--filePath=/tmp/x.mp4"};
    // Each case has one defect: "%zz" is not a hexadecimal escape, "50%" ends right after its
    // percent sign, and the last leaves out the playerId. The `cause` is a word that the error
    // message must contain.
    const std::vector<Case> cases = {
        {"bad percent escape", QStringList{"--playerId=p1", "--userAgent=bad%zzescape"} + media, "percent"},
        {"escape cut short", QStringList{"--playerId=p1", "--source=50%"} + media, "percent"},
        {"no playerId", media, "playerId"},
    };
    for (const auto& c : cases) {
        QProcess player;
        player.setProcessEnvironment(e2e::childEnvironment());
        // Stderr is not forwarded here, because the test reads the message from it afterwards.
        player.start(PELK_PLAYER_PATH,
                     c.arguments + QStringList{"--width=800", "--height=600", "--screenW=1920",
                                               "--screenH=1080", "--t0=1700000000000"});
        ASSERT_TRUE(player.waitForFinished(e2e::kProcessTimeoutMs)) << c.name;
        // A normal exit with a non-zero code is wanted: the first check rules out a crash, the
        // next a player that ends as if all were well.
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit) << c.name << ": crashed";
        EXPECT_NE(player.exitCode(), 0) << c.name;
        const QByteArray errors = player.readAllStandardError();
        const auto message = errors.indexOf("pelk_player: cannot start:");
        ASSERT_GE(message, 0) << c.name << ": " << errors.toStdString();
        // Looks only at the rest of the line that holds the message, so the word cannot be found
        // in other output before or after it.
        EXPECT_TRUE(errors.mid(message).split('\n').front().contains(c.cause))
            << c.name << ": " << errors.toStdString();
        // A sanitizer build reports memory errors on stderr, and such a report fails the case even
        // when the message is right.
        EXPECT_FALSE(errors.contains("Sanitizer")) << c.name << ": " << errors.toStdString();
    }
}

}  // namespace
