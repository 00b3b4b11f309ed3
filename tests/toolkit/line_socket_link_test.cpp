/*
 * Tests a link that carries method calls over a local socket, one JSON object per line, first its
 * splitter and frame codec alone and then a connected pair. In the fixture the link holds one end
 * and `m_peer` plays the other side. Bytes from the peer are split, decoded and handed to the
 * handler set on the channel, while invokeMethod sends lines the opposite way. The socket tests
 * depend on real input and output, so they wait for a signal together with a condition before they
 * check anything.
 */
#include "toolkit/channels/line_socket_link.h"

#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/until_signal.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/completer.h"
#include "toolkit/channels/line_frame.h"
#include "toolkit/channels/method_channel.h"

using toolkit::Json;
using toolkit::LineFrameError;
using toolkit::LineSocketLink;
using toolkit::LineSplitter;
using toolkit::MethodCall;
using toolkit::MethodChannel;
using toolkit::Task;

namespace {

// The link and the app's handler meet only through this name, so both must use the same one.
const char* const kLinkChannel = "test/lines";

// ---- splitting and decoding -------------------------------------------------------

std::vector<std::string> split(LineSplitter& splitter, const std::vector<QByteArray>& chunks,
                               int* oversized) {
    // Each line is copied into a string of its own, because the view handed to the callback need
    // not stay valid after it. `oversized` is added to, not reset, so the caller starts it at
    // zero.
    std::vector<std::string> lines;
    for (const auto& chunk : chunks) {
        splitter.feed(
            chunk, [&](std::string_view line) { lines.emplace_back(line); }, [&] { ++*oversized; });
    }
    return lines;
}

TEST(LineSplitter, JoinsPartialLinesAndRefusesLinesOverTheCap) {
    struct Case {
        const char* name;
        std::vector<QByteArray> chunks;
        std::vector<std::string> lines;
        int oversized;
    };
    const std::vector<Case> cases = {
        {"one line in pieces", {"ab", "c", "d\n"}, {"abcd"}, 0},
        {"two lines in one chunk, a third begun", {"a\nb\nc"}, {"a", "b"}, 0},
        {"a line exactly at the cap", {"12345678\n"}, {"12345678"}, 0},
        {"a line over the cap in one chunk", {"123456789\nok\n"}, {"ok"}, 1},
        {"a line growing over the cap across chunks", {"12345", "6789", "abc", "\nok\n"}, {"ok"}, 1},
        {"the rest of a refused line is not a line of its own",
         {"123456789", "tail\n", "next\n"},
         {"next"},
         1},
    };
    for (const auto& c : cases) {
        LineSplitter splitter(8);
        int oversized = 0;
        EXPECT_EQ(split(splitter, c.chunks, &oversized), c.lines) << c.name;
        EXPECT_EQ(oversized, c.oversized) << c.name;
        // Holds for unfinished lines too: the begun third line leaves one byte waiting, and the
        // rest of a refused line must not pile up.
        EXPECT_LE(splitter.bufferedBytes(), 8u) << c.name;
    }
}

TEST(LineFrame, DecodesWhatItEncodesAndNamesWhyOtherLinesAreRefused) {
    std::string line = toolkit::encodeLineFrame("base_req", R"({"id":"1","data":{"k":"é"}})");
    ASSERT_EQ(line.back(), '\n');
    // The decoder takes a line without its newline, just as the splitter delivers it.
    line.pop_back();
    auto decoded = toolkit::decodeLineFrame(line);
    ASSERT_TRUE(std::holds_alternative<MethodCall>(decoded));
    EXPECT_EQ(std::get<MethodCall>(decoded).method, "base_req");
    // Json built from a string is a JSON text value, not a parsed object: the arguments cross the
    // link as text and are left unparsed.
    EXPECT_EQ(std::get<MethodCall>(decoded).arguments, Json(R"({"id":"1","data":{"k":"é"}})"));

    // A numeric method and an object as args are refused because both must be text. The last two
    // rows are quoted correctly but hold bad bytes: \xff and \xfe never occur in UTF-8, and
    // \xed\xa0\x80 would encode a surrogate, which UTF-8 forbids.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"{\"method\":", "not JSON"},
        {R"([{"method":"a","args":"{}"}])", "not a JSON object"},
        {R"({"args":"{}"})", "no text method"},
        {R"({"method":7,"args":"{}"})", "no text method"},
        {R"({"method":"a"})", "no text args"},
        {R"({"method":"a","args":{"id":"1"}})", "no text args"},
        {"{\"method\":\"a\",\"args\":\"\xff\xfe\"}", "not valid UTF-8"},
        {"{\"method\":\"a\",\"args\":\"\xed\xa0\x80\"}", "not valid UTF-8"},
    };
    for (const auto& [text, reason] : refused) {
        auto result = toolkit::decodeLineFrame(text);
        ASSERT_TRUE(std::holds_alternative<LineFrameError>(result)) << text;
        // rfind from position 0 tests for a prefix, so the reason may go on with further detail.
        EXPECT_EQ(std::get<LineFrameError>(result).reason.rfind(reason, 0), 0u)
            << text << ": " << std::get<LineFrameError>(result).reason;
    }
}

// ---- the link over a real socket pair -----------------------------------------------

class LinkOverSocket : public ::testing::Test {
protected:
    void SetUp() override {
        // A random part in the name keeps test processes running at the same time from claiming
        // the same server.
        const QString name = "pelk-link-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        ASSERT_TRUE(m_server.listen(name));
        // Created without a parent and handed to the link; findChild below finds it under the
        // link, which as its QObject parent deletes it.
        auto* socket = new QLocalSocket;
        socket->connectToServer(name);
        m_link = std::make_unique<LineSocketLink>(kLinkChannel, socket);
        // nextPendingConnection returns null when nothing is waiting, so the connection has to be
        // there first.
        testenv::waitForIo(testenv::until(&m_server, &QLocalServer::newConnection,
                                          [this] { return m_server.hasPendingConnections(); }));
        m_peer = m_server.nextPendingConnection();
        QObject::connect(m_peer, &QLocalSocket::readyRead, [this] { m_peerReceived += m_peer->readAll(); });
        m_linkSocket = m_link->findChild<QLocalSocket*>();
        // The two ends need not become connected at the same moment, so the link's side is waited
        // for as well, unless it is ready already.
        if (m_linkSocket->state() != QLocalSocket::ConnectedState) {
            testenv::waitForIo(testenv::until(m_linkSocket, &QLocalSocket::connected, [this] {
                return m_linkSocket->state() == QLocalSocket::ConnectedState;
            }));
        }
    }

    void listenOnApp() {
        MethodChannel(kLinkChannel).setMethodCallHandler([this](MethodCall call) {
            m_appCalls.push_back(call);
            // The exchange empties `m_waiter` before completing it, so calls arriving later find
            // no waiter and cannot complete it again.
            if (m_waiter && m_appCalls.size() >= m_waitCount) std::exchange(m_waiter, {})->complete();
            return toolkit::ready(Json());
        });
    }
    void waitForAppCalls(std::size_t count) {
        // `count` is a total since the test began. If it has been reached there may be no further
        // call to wake a waiter, so waiting would hang.
        if (m_appCalls.size() >= count) return;
        m_waitCount = count;
        m_waiter = std::make_unique<toolkit::Completer<void>>();
        testenv::waitForIo(m_waiter->future());
    }
    void peerWrites(const QByteArray& bytes) {
        m_peer->write(bytes);
        m_peer->flush();
    }
    // Waits until the link has read `count` more complete lines than before.
    void waitForLinkLines(std::size_t queued, std::size_t dropped) {
        // Both bounds are totals. A frame counts towards the first whether it is still queued or
        // has already reached the recording handler, so the wait works with and without one.
        testenv::waitForIo(testenv::until(m_linkSocket, &QLocalSocket::readyRead, [this, queued, dropped] {
            return m_link->queuedFrames() + m_appCalls.size() >= queued && m_link->droppedFrames() >= dropped;
        }));
    }
    static QByteArray frame(const std::string& method, const std::string& args) {
        return QByteArray::fromStdString(toolkit::encodeLineFrame(method, args));
    }

    QLocalServer m_server;
    std::unique_ptr<LineSocketLink> m_link;
    // Borrowed pointers: this socket belongs to the link, and `m_peer` to the server that produced
    // it.
    QLocalSocket* m_linkSocket = nullptr;
    QLocalSocket* m_peer = nullptr;
    QByteArray m_peerReceived;
    std::vector<MethodCall> m_appCalls;
    std::unique_ptr<toolkit::Completer<void>> m_waiter;
    std::size_t m_waitCount = 0;
};

TEST_F(LinkOverSocket, FramesSplitAcrossWritesReachTheAppInOrder) {
    listenOnApp();
    const QByteArray both = frame("base_req", R"({"id":"1"})") + frame("base_broadcast", R"({"id":"2"})");
    // Cuts between the "i" and "d" of the first frame. The first write is thus an unfinished line,
    // and the second carries its rest plus a whole frame.
    const qsizetype cut = both.indexOf("id") + 1;
    peerWrites(both.left(cut));
    peerWrites(both.mid(cut));
    waitForAppCalls(2);
    ASSERT_EQ(m_appCalls.size(), 2u);
    EXPECT_EQ(m_appCalls[0].method, "base_req");
    EXPECT_EQ(m_appCalls[0].arguments, Json(R"({"id":"1"})"));
    EXPECT_EQ(m_appCalls[1].method, "base_broadcast");
}

TEST_F(LinkOverSocket, BadFramesAreDroppedAndTheNextGoodOneStillArrives) {
    listenOnApp();
    // Five lines, each refused for a different reason: no JSON, an array, missing args, invalid
    // UTF-8 (\xc3 needs a continuation byte and \x28 is none), and a line longer than 1 MiB.
    QByteArray bad;
    bad += "not json\n";
    bad += R"([{"method":"base_req","args":"{}"}])"
           "\n";
    bad += R"({"method":"base_req"})"
           "\n";
    bad += "{\"method\":\"base_req\",\"args\":\"\xc3\x28\"}\n";
    bad += "{\"method\":\"base_req\",\"args\":\"" + QByteArray(1024 * 1024, 'x') + "\"}\n";
    // The good frame goes last. Lines are handled in order, so once it arrives the five before it
    // have been counted and the total can be read without another wait.
    peerWrites(bad + frame("base_req", R"({"id":"good"})"));
    waitForAppCalls(1);
    EXPECT_EQ(m_link->droppedFrames(), 5u);
    ASSERT_EQ(m_appCalls.size(), 1u);
    EXPECT_EQ(m_appCalls[0].arguments, Json(R"({"id":"good"})"));
}

TEST_F(LinkOverSocket, FramesWaitForTheAppsHandlerAndGoWhenItFirstCallsOut) {
    peerWrites(frame("base_req", R"({"id":"early"})"));
    // No handler is set yet, so the frame has to show up in the queue and not among the dropped
    // ones.
    waitForLinkLines(1, 0);
    EXPECT_EQ(m_link->queuedFrames(), 1u);

    listenOnApp();
    // The handler is in place before this first outgoing call, since the call is what lets the
    // queued frames go and they need somewhere to arrive.
    auto sent = MethodChannel(kLinkChannel).invokeMethod("base_req", R"({"id":"setup"})");
    testenv::waitForIo(std::move(sent));
    waitForAppCalls(1);
    EXPECT_EQ(m_appCalls[0].arguments, Json(R"({"id":"early"})"));
    EXPECT_EQ(m_link->queuedFrames(), 0u);
}

TEST_F(LinkOverSocket, AppCallsAreWrittenAsOneLineEach) {
    listenOnApp();
    testenv::waitForIo(MethodChannel(kLinkChannel).invokeMethod("base_req", R"({"id":"a"})"));
    testenv::waitForIo(MethodChannel(kLinkChannel).invokeMethod("base_res", R"({"id":"b"})"));
    // Data may arrive in pieces, so the wait counts line ends instead of trusting a single
    // readyRead.
    testenv::waitForIo(
        testenv::until(m_peer, &QLocalSocket::readyRead, [this] { return m_peerReceived.count('\n') >= 2; }));
    // Comparing the raw bytes also shows that nothing is written before, between or after the two
    // lines.
    EXPECT_EQ(m_peerReceived, frame("base_req", R"({"id":"a"})") + frame("base_res", R"({"id":"b"})"));
}

TEST_F(LinkOverSocket, WithThePeerGoneTheAppsCallsAreDroppedQuietly) {
    listenOnApp();
    m_peer->disconnectFromServer();
    // The link's own socket must have noticed the disconnect first; otherwise the call could still
    // be written to a connection that looks open, and the case would not be tested.
    testenv::waitForIo(testenv::until(m_linkSocket, &QLocalSocket::disconnected, [this] {
        return m_linkSocket->state() == QLocalSocket::UnconnectedState;
    }));
    EXPECT_NO_THROW(
        testenv::waitForIo(MethodChannel(kLinkChannel).invokeMethod("base_req", R"({"id":"a"})")));
}

}  // namespace
