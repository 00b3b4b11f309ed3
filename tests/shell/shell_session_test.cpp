/*
 * Tests the shell's side of its talk with the player window, from parsing a typed command and
 * choosing a reply up to a ShellSession on a real local socket. The fixture plays the window: it
 * connects to the path that listen() returns, writes line frames and collects what comes back in
 * m_received, while the session reports what it sees to m_log. Frames arrive through readyRead, so
 * a test has to wait before it looks at either list. Commands given to the session are held back
 * until the window has sent its fact.setup request.
 */
#include "shell/shell_session.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <memory>
#include <string>
#include <vector>

#include "shell/replies.h"
#include "tests/support/until_signal.h"
#include "tests/support/wait_for.h"
#include "toolkit/channels/line_frame.h"
#include "toolkit/json/json_parse.h"

using shell::Json;

namespace {

TEST(ShellCommand, ReadsRequestsAndBroadcastsWithOptionalData) {
    struct Case {
        const char* line;
        bool broadcast;
        const char* event;
        Json data;
    };
    // Missing data becomes an empty object, extra spaces around the words are dropped, and data
    // may be any JSON value, such as the array in the last row. The spaces inside the JSON string
    // must survive, so the data cannot be cut at blanks.
    const std::vector<Case> cases = {
        {"window.close", false, "window.close", Json::object()},
        {"  broadcast   window.audioPlay ", true, "window.audioPlay", Json::object()},
        {R"(flutter.updateCookies {"str": "a=1; b=2"})", false, "flutter.updateCookies",
         Json{{"str", "a=1; b=2"}}},
        {"no.such [1, 2]", false, "no.such", Json::array({1, 2})},
    };
    for (const auto& c : cases) {
        auto parsed = shell::parseCommand(c.line);
        ASSERT_TRUE(std::holds_alternative<shell::ShellCommand>(parsed)) << c.line;
        const auto& command = std::get<shell::ShellCommand>(parsed);
        EXPECT_EQ(command.broadcast, c.broadcast) << c.line;
        EXPECT_EQ(command.event, c.event) << c.line;
        EXPECT_EQ(command.data, c.data) << c.line;
    }
    // A bad line yields a string instead of a command: nothing to send, "broadcast" without an
    // event, or JSON that breaks off.
    for (const char* bad : {"", "   ", "broadcast", R"(window.close {"open")"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(shell::parseCommand(bad))) << bad;
    }
}

TEST(ShellReplies, DefaultsHaveTheShapesTheWindowReadsAndCanBeChanged) {
    shell::Replies replies("/tmp/app-data");
    EXPECT_EQ(replies.replyTo("sys.getAppPath").data, (Json{{"path", "/tmp/app-data"}}));
    EXPECT_TRUE(replies.replyTo("sys.cookies").data.at("str").is_string());
    const Json user = replies.replyTo("account.getUserInfo").data;
    EXPECT_TRUE(user.at("userInfo").is_object());
    EXPECT_TRUE(user.at("memberInfo").at("member_type").is_string());
    EXPECT_TRUE(user.at("isLogin").is_boolean());
    EXPECT_TRUE(user.at("uid").is_string());
    // A setting is read as the first item of its first entry; at() throws if either list is empty.
    for (const auto& [key, setting] : user.at("abResUserMapData").items()) {
        EXPECT_TRUE(setting.at(0).at("items").at(0).contains("value")) << key;
    }
    EXPECT_EQ(replies.replyTo("fact.click").data, Json::object()) << "every request gets an object";

    // One entry is valid and the other is a string where an object is required, which makes the
    // whole merge throw.
    EXPECT_THROW(replies.merge(Json{{"sys.cookies", Json{{"str", "x=1"}}}, {"sys.getAppPath", "no"}}),
                 std::invalid_argument);
    EXPECT_EQ(replies.replyTo("sys.getAppPath").data, (Json{{"path", "/tmp/app-data"}}))
        << "nothing half-merged";
    replies.merge(Json{{"sys.cookies", Json{{"str", "x=1"}}}});
    EXPECT_EQ(replies.replyTo("sys.cookies").data, (Json{{"str", "x=1"}}));
    // An error set for an event reaches the caller in errMsg of its reply.
    replies.setError("account.getUserInfo", "not signed in");
    EXPECT_EQ(replies.replyTo("account.getUserInfo").errMsg, "not signed in");
}

// A window's end of the socket, speaking lines as the runner does.
class SessionWithWindow : public ::testing::Test {
protected:
    // Runs before each test and leaves the window connected. A failed ASSERT here makes gtest skip
    // the test body, so no test runs without a socket path.
    void SetUp() override {
        m_socketPath = m_session.listen();
        ASSERT_FALSE(m_socketPath.isEmpty());
        m_window.connectToServer(m_socketPath);
        QObject::connect(&m_window, &QLocalSocket::readyRead, [this] {
            // One readyRead may bring half a line or several; the splitter keeps the rest and
            // calls back per complete line.
            m_splitter.feed(
                m_window.readAll(),
                [this](std::string_view line) {
                    // std::get throws if the line decodes to something other than a method call.
                    // The arguments are a string that itself holds JSON, hence the second parse.
                    auto call = std::get<toolkit::MethodCall>(toolkit::decodeLineFrame(line));
                    m_received.push_back(
                        {call.method, toolkit::parseJson(call.arguments.get<std::string>())});
                },
                [] { FAIL() << "the shell wrote an oversized line"; });
        });
        testenv::waitForIo(testenv::until(&m_window, &QLocalSocket::connected, [this] {
            return m_window.state() == QLocalSocket::ConnectedState;
        }));
    }

    void windowSends(const char* method, const Json& message) {
        // The message is dumped to text first, so the frame carries it as a string, the same form
        // the fixture decodes.
        const std::string line = toolkit::encodeLineFrame(method, message.dump());
        m_window.write(line.data(), static_cast<qint64>(line.size()));
        m_window.flush();
    }
    // The count is the total since the test began, not the number of new frames.
    void waitForFrames(std::size_t count) {
        testenv::waitForIo(testenv::until(&m_window, &QLocalSocket::readyRead,
                                          [this, count] { return m_received.size() >= count; }));
    }
    // The shell reads the window's lines in order: once it has answered one more, it has
    // read every line before it.
    void roundTrip() {
        // Any new frame ends this wait, so call it when no other answer or command is still on its
        // way.
        const auto before = m_received.size();
        windowSends("base_req", Json{{"id", "ping"}, {"event", "ping"}, {"data", Json::object()}});
        waitForFrames(before + 1);
    }
    // Copies the entries of one kind in the order they were logged.
    std::vector<Json> logOf(const char* kind) const {
        std::vector<Json> entries;
        for (const auto& e : m_log) {
            if (e.at("kind") == kind) entries.push_back(e);
        }
        return entries;
    }

    // The session is built on m_replies and logs into m_log, so both stand before it and are
    // destroyed after it. It uses this very object: a setError made in a test changes the answers
    // that follow.
    shell::Replies m_replies{"/tmp/app-data"};
    std::vector<Json> m_log;
    shell::ShellSession m_session{m_replies, [this](const Json& e) { m_log.push_back(e); }};
    QString m_socketPath;
    QLocalSocket m_window;
    toolkit::LineSplitter m_splitter;
    std::vector<std::pair<std::string, Json>> m_received;
};

TEST_F(SessionWithWindow, OnlyThisUserMayOpenTheSocket) {
    // On Linux, connecting to a local socket takes write permission on its file, so these bits
    // decide who can reach the shell. The second check passes only if none of the four flags is
    // set.
    const auto permissions = QFile::permissions(m_socketPath);
    EXPECT_TRUE(permissions & QFileDevice::WriteOwner);
    EXPECT_FALSE(permissions & (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ReadGroup |
                                QFileDevice::ReadOther));
}

TEST_F(SessionWithWindow, AnswersEachRequestWithItsIdAndAnObjectEvenWhenItFails) {
    m_replies.setError("sys.cookies", "no login");
    windowSends("base_req",
                Json{{"id", "r1"}, {"event", "sys.getAppPath"}, {"data", {{"dirName", "appData"}}}});
    windowSends("base_req", Json{{"id", "r2"}, {"event", "sys.cookies"}, {"data", Json::object()}});
    waitForFrames(2);
    // The comparison is exact, so a successful answer must not carry err_msg.
    EXPECT_EQ(m_received[0], (std::pair<std::string, Json>{
                                 "base_res", {{"id", "r1"}, {"data", {{"path", "/tmp/app-data"}}}}}));
    // On an error the data is still an object, empty but not null, and err_msg stands beside it.
    EXPECT_EQ(m_received[1].second, (Json{{"id", "r2"}, {"data", Json::object()}, {"err_msg", "no login"}}));
    const auto requests = logOf("request");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].at("event"), "sys.getAppPath");
    EXPECT_EQ(requests[0].at("data"), (Json{{"dirName", "appData"}}));
}

TEST_F(SessionWithWindow, CommandsWaitForTheWindowsSetUpAndRepliesAreMatchedById) {
    // These go out before the window has set itself up; the session has to keep them and their
    // order.
    m_session.send(shell::ShellCommand{false, "window.close", Json::object()});
    m_session.send(shell::ShellCommand{true, "window.audioPlay", Json::object()});
    m_session.send(shell::ShellCommand{false, "flutter.updateCookies", Json{{"str", "__pus=secret-login"}}});
    // A connected socket alone does not make the window ready.
    EXPECT_FALSE(m_session.windowReady());
    windowSends("base_req", Json{{"id", "s"}, {"event", "fact.setup"}, {"data", Json::object()}});
    // Four frames: the answer to fact.setup, then the three held commands.
    waitForFrames(4);
    EXPECT_EQ(m_received[3].second.at("data"), (Json{{"str", "__pus=secret-login"}}));
    // The window gets the cookie in full, but no log entry may contain it.
    for (const auto& entry : m_log)
        EXPECT_EQ(entry.dump().find("secret-login"), std::string::npos) << entry.dump();
    EXPECT_EQ(m_received[0].first, "base_res");
    EXPECT_EQ(m_received[1].first, "base_req");
    EXPECT_EQ(m_received[1].second.at("event"), "window.close");
    EXPECT_EQ(m_received[2].first, "base_broadcast");
    // The session chooses the id of a request, so the test reads it from the frame to answer it.
    const std::string id = m_received[1].second.at("id");

    windowSends("base_res", Json{{"id", "not-ours"}, {"data", Json::object()}});
    windowSends("base_res", Json{{"id", id}, {"err_msg", "invalid_method"}, {"data", nullptr}});
    // Frame 3 is the cookie request. Frame 2 was a broadcast and gets no reply.
    windowSends("base_res", Json{{"id", m_received[3].second.at("id")}, {"data", nullptr}});
    windowSends("base_broadcast",
                Json{{"id", "b"}, {"event", "ON_FLUTTER_WINDOW_VIDEO_SHOW"}, {"data", Json::object()}});
    // The frame itself is well formed; its method is none of base_req, base_res and
    // base_broadcast, and that gets it logged as bad_frame.
    windowSends("not json at all", Json::object());
    // Replies and broadcasts are not answered, so there is no frame to wait for; the ping shows
    // that the shell has read them.
    roundTrip();
    const auto replies = logOf("reply");
    // Log order follows sending order: the unknown id, the failed close, the cookie update.
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].at("unknown_id"), true);
    EXPECT_FALSE(replies[1].contains("unknown_id"));
    EXPECT_EQ(replies[1].at("err_msg"), "invalid_method");
    ASSERT_EQ(logOf("broadcast").size(), 1u);
    EXPECT_EQ(logOf("broadcast")[0].at("event"), "ON_FLUTTER_WINDOW_VIDEO_SHOW");
    EXPECT_EQ(logOf("bad_frame").size(), 1u);
}

TEST_F(SessionWithWindow, ASecondPeerIsNotTakenForTheWindow) {
    QLocalSocket intruder;
    intruder.connectToServer(m_socketPath);
    // The shell ends the second connection itself; the test waits for that before it checks the
    // first window.
    testenv::waitForIo(testenv::until(&intruder, &QLocalSocket::disconnected, [&intruder] {
        return intruder.state() == QLocalSocket::UnconnectedState;
    }));
    roundTrip();
    EXPECT_EQ(logOf("refused_peer").size(), 1u);
    EXPECT_EQ(m_received.back().second.at("id"), "ping") << "the first window is still the one answered";
}

}  // namespace
