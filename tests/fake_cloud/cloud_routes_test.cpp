/*
 * Talks to a fake cloud server over loopback sockets in raw HTTP and checks the answers it builds
 * from fixture files in a temporary folder. The fixture class writes the common files, installs
 * the routes and starts listening; single tests then add files of their own, so they rely on the
 * routes seeing files written after installation. Requests go through one exchange function that
 * waits for a whole answer or a closed connection. The exception is the test of held requests,
 * which needs its socket open while no answer comes.
 */
#include "fake_cloud/cloud_routes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "fake_cloud/note_page_route.h"
#include "tests/support/wait_for.h"

namespace {

using fake_cloud::HttpAnswer;

// What came back for one request. The status stays 0 and head and body stay empty when no complete
// header block arrived; closed tells whether the server had ended the connection by the time the
// wait was over.
struct RawReply {
    int status = 0;
    std::string head;
    QByteArray body;
    bool closed = false;
};

// One request written as raw bytes; the answer read off the socket.
RawReply exchange(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // QTcpSocket buffers this until the connection is up, so there is no separate wait for
    // connecting.
    socket.write(request);
    QByteArray got;
    RawReply reply;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { got += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { reply.closed = true; });
    // Without a full header block only a closed connection ends the wait, which is how a dropped
    // request finishes. With one, the bytes after the four-byte separator must reach
    // Content-Length: a head of 50 bytes announcing 100 is complete at 154 bytes received.
    auto complete = [&] {
        const auto end = got.indexOf("\r\n\r\n");
        if (end < 0) return reply.closed;
        const auto head = got.left(end).toLower();
        const auto at = head.indexOf("content-length: ");
        // 16 is the length of "content-length: ". The head was lowercased first, so the server's
        // spelling of the header does not matter.
        const auto length = head.mid(at + 16, head.indexOf("\r\n", at) - at - 16).toLongLong();
        return got.size() - end - 4 >= length;
    };
    // The signal handlers above run while this waits. After five seconds the function goes on with
    // what it has, so a silent server shows up as status 0 in the caller's checks and not as a
    // hang.
    testenv::detail::settleOnRealEvents(complete, 5000);
    const auto end = got.indexOf("\r\n\r\n");
    if (end >= 0) {
        reply.head = got.left(end).toStdString();
        // "HTTP/1.1 " takes nine characters, so the three digits of the status start at index 9.
        reply.status = got.mid(9, 3).toInt();
        reply.body = got.mid(end + 4);
    }
    return reply;
}

// A server with its own fixture folder for each test. The folder is declared before the server, so
// it is created first and removed last, and the server never outlives its files.
class CloudRoutesTest : public ::testing::Test {
protected:
    CloudRoutesTest() {
        QDir(dir.path()).mkpath("media");
        QDir(dir.path()).mkpath("play");
        // The test cannot know the address when it writes this file, so {{base}} stands for it,
        // and the first test expects the server's base URL in its place.
        write("play.json", R"({"code":0,"data":{"url":"{{base}}/media/clip.bin"}})");
        write("play/f9.json", R"({"code":0,"data":{"only":"f9"}})");
        QByteArray media;
        // Byte i has the value i, so the content of a partial answer shows which offsets it came
        // from.
        for (int i = 0; i < 100; ++i) media.append(static_cast<char>(i));
        write("media/clip.bin", media);
        fake_cloud::installCloudRoutes(server, dir.path());
        server.listen();
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // Each extra header must bring its own line end, because the blank line that closes the head
    // is added right after them.
    RawReply get(const std::string& target, const std::string& extraHeaders = "") {
        return exchange(
            server.port(),
            QByteArray::fromStdString("GET " + target + " HTTP/1.1\r\nHost: x\r\n" + extraHeaders + "\r\n"));
    }

    QTemporaryDir dir;
    fake_cloud::FakeCloudServer server;
};

TEST_F(CloudRoutesTest, FixturesPointBackAtTheServerAndAFileIdCanHaveItsOwn) {
    const auto body = R"({"fid":"f1"})";
    // The body {"fid":"f1"} is exactly 12 bytes, as announced. No play/f1.json exists, so the
    // general play.json answers, while f9 below gets its own file.
    auto reply =
        exchange(server.port(),
                 "POST /1/clouddrive/file/v2/play HTTP/1.1\r\nContent-Length: 12\r\n\r\n" + QByteArray(body));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body.toStdString(),
              R"({"code":0,"data":{"url":")" + server.baseUrl() + R"(/media/clip.bin"}})");
    reply =
        exchange(server.port(),
                 "POST /1/clouddrive/file/v2/play HTTP/1.1\r\nContent-Length: 12\r\n\r\n{\"fid\":\"f9\"}");
    EXPECT_EQ(reply.body.toStdString(), R"({"code":0,"data":{"only":"f9"}})");
    EXPECT_EQ(get("/1/clouddrive/file/info?fid=f1").status, 404);  // no fixture in this folder
}

// One Range request and its expected answer. An empty range sends no Range header, and an empty
// contentRange leaves that header unchecked. With count 0 the body must be empty, so first has no
// effect.
struct RangeCase {
    std::string name;
    std::string range;
    int status;
    int first, count;  // of the bytes 0..99
    std::string contentRange;
};

class MediaRangeTest : public CloudRoutesTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(MediaRangeTest, ServesTheAskedBytes) {
    const auto& c = GetParam();
    const auto reply = get("/media/clip.bin", c.range.empty() ? "" : "Range: " + c.range + "\r\n");
    EXPECT_EQ(reply.status, c.status);
    QByteArray expected;
    for (int i = c.first; i < c.first + c.count; ++i) expected.append(static_cast<char>(i));
    EXPECT_EQ(reply.body, expected);
    if (!c.contentRange.empty()) {
        EXPECT_NE(reply.head.find("Content-Range: " + c.contentRange), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, MediaRangeTest,
                         ::testing::Values(RangeCase{"Whole", "", 200, 0, 100, ""},
                                           RangeCase{"Closed", "bytes=10-19", 206, 10, 10, "bytes 10-19/100"},
                                           RangeCase{"OpenEnd", "bytes=90-", 206, 90, 10, "bytes 90-99/100"},
                                           RangeCase{"Suffix", "bytes=-5", 206, 95, 5, "bytes 95-99/100"},
                                           RangeCase{"PastTheEnd", "bytes=100-", 416, 0, 0, "bytes */100"},
                                           RangeCase{"EndClamped", "bytes=98-500", 206, 98, 2,
                                                     "bytes 98-99/100"},
                                           RangeCase{"Malformed", "bytes=a-b", 416, 0, 0, "bytes */100"}),
                         [](const ::testing::TestParamInfo<RangeCase>& param) { return param.param.name; });

TEST_F(CloudRoutesTest, MediaNamesCannotLeaveTheFolder) {
    // The file really exists one level above media, so the 404s below mean the path was refused
    // and not that nothing was there. The second request spells "../" in percent encoding, so the
    // name must also be refused in that form.
    write("secret.json", "{}");
    EXPECT_EQ(get("/media/../secret.json").status, 404);
    EXPECT_EQ(get("/media/%2E%2E%2Fsecret.json").status, 404);
    EXPECT_EQ(get("/media/missing.bin").status, 404);
}

// A folder's subtitle files come page by page in the fixture's order; a folder
// without a fixture has none, and a page past the end is empty.
TEST_F(CloudRoutesTest, SubtitleFilesOfAFolderComePageByPage) {
    QDir(dir.path()).mkpath("subtitle_list");
    write("subtitle_list/d1.json", R"({"list":[{"fid":"s1"},{"fid":"s2"},{"fid":"s3"}]})");
    const auto fids = [&](const std::string& query) {
        const auto reply = get("/1/clouddrive/file/sort/extension?" + query);
        EXPECT_EQ(reply.status, 200);
        const auto data = QJsonDocument::fromJson(reply.body).object().value("data").toObject();
        std::vector<std::string> out;
        for (const auto& entry : data.value("list").toArray())
            out.push_back(entry.toObject().value("fid").toString().toStdString());
        return out;
    };
    // Pages count from 1. Three files at two a page give s1 and s2, then s3, then nothing. The
    // unknown folder and ".." get the same empty list, still with status 200.
    EXPECT_EQ(fids("pdir_fid=d1&_page=1&_size=2"), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(fids("pdir_fid=d1&_page=2&_size=2"), (std::vector<std::string>{"s3"}));
    EXPECT_TRUE(fids("pdir_fid=d1&_page=3&_size=2").empty());
    EXPECT_TRUE(fids("pdir_fid=other&_page=1&_size=2").empty());
    EXPECT_TRUE(fids("pdir_fid=..&_page=1&_size=2").empty());
}

TEST_F(CloudRoutesTest, ScriptedAnswersComeBeforeTheTableAndBrokenRequestsAreDropped) {
    // A scripted answer serves one request and is then used up: the first GET gets the 500, the
    // second gets the file from the normal route again.
    server.script("GET", "/media/clip.bin",
                  HttpAnswer::json(R"({"x":1})", 500).withHeader("Set-Cookie", "a=1"));
    auto reply = get("/media/clip.bin");
    EXPECT_EQ(reply.status, 500);
    EXPECT_NE(reply.head.find("Set-Cookie: a=1"), std::string::npos);
    EXPECT_EQ(get("/media/clip.bin").status, 200);

    // The lambda is called on the spot to build an answer with only the drop flag set. The server
    // then closes the connection, and so it does for the text below that is no HTTP request.
    server.script("GET", "/media/clip.bin", [] {
        HttpAnswer drop;
        drop.drop = true;
        return drop;
    }());
    EXPECT_TRUE(get("/media/clip.bin").closed);
    EXPECT_TRUE(exchange(server.port(), "NOT HTTP\r\n\r\n").closed);
}

TEST_F(CloudRoutesTest, HeldRequestsWaitUntilTheTestReleasesThem) {
    // The raw socket is used here because exchange() would sit out its full five seconds on an
    // unanswered request.
    server.hold("GET", "/media/clip.bin");
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    socket.write("GET /media/clip.bin HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray got;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { got += socket.readAll(); });
    // A held request is recorded although it is not answered. Waiting for the record first
    // matters: without it, the empty buffer checked below could just mean that the request had not
    // arrived yet.
    testenv::detail::settleOnRealEvents([&] { return !server.requests().empty(); }, 5000);
    ASSERT_EQ(server.requests().size(), 1u);
    // Another route is not held.
    EXPECT_EQ(get("/media/missing.bin").status, 404);
    EXPECT_TRUE(got.isEmpty());

    // Releasing answers the waiting request and also ends the hold, since the last GET is served
    // without another release.
    server.release("GET", "/media/clip.bin");
    testenv::detail::settleOnRealEvents([&] { return got.contains("\r\n\r\n"); }, 5000);
    EXPECT_TRUE(got.startsWith("HTTP/1.1 200"));
    EXPECT_EQ(get("/media/clip.bin").status, 200);
}

TEST_F(CloudRoutesTest, SeriesAndAIChecksAnswerFromTheirFixtures) {
    QDir(dir.path()).mkpath("series");
    QDir(dir.path()).mkpath("ai_check");
    write("series/s1.json",
          R"({"series_info":{"series_id":"s1"},"tabs":[{"tab_id":"t1","sub_tabs":[{"tab_id":"t2"}]}],
                               "list":[{"fid":"a","pdir_fid":"d1"},{"fid":"b","pdir_fid":"d2"},{"fid":"c","pdir_fid":"d1"}]})");
    write("ai_check.json",
          R"({"code":0,"data":{"grant_status":true,"manuscript":{"m":1},"courseware":{"c":1}}})");
    write("ai_check/v1.json", R"({"code":0,"data":{"manuscript":{"own":1},"courseware":{"own":1}}})");
    const auto post = [&](const std::string& path, const std::string& body) {
        return exchange(server.port(), QByteArray::fromStdString(
                                           "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                           std::to_string(body.size()) + "\r\n\r\n" + body));
    };
    // Key order is the fixture reader's, so the answers compare as unordered objects.
    const auto json = [](const RawReply& reply) { return nlohmann::json::parse(reply.body.toStdString()); };

    EXPECT_EQ(
        json(post("/1/clouddrive/series/tab/list", R"({"series_id":"s1"})"))["data"]["tabs"][0]["tab_id"],
        "t1");
    // Naming a tab returns that tab's sub_tabs as the list: t1 holds t2, so only t2 comes back. An
    // id with a path in it gets an empty list, even though it ends in the name of a real fixture.
    EXPECT_EQ(json(post("/1/clouddrive/series/tab/list",
                        R"({"series_id":"s1","tab":{"tab_id":"t1"}})"))["data"]["tabs"],
              nlohmann::json::parse(R"([{"tab_id":"t2"}])"));
    EXPECT_EQ(json(post("/1/clouddrive/series/tab/list", R"({"series_id":"../s1"})"))["data"],
              nlohmann::json::parse(R"({"tabs":[]})"));
    // Folder d1 holds a and c, b being in d2. After a only c is left for the list, but _total is 2
    // because it counts the whole folder, the current file included.
    const auto page =
        json(get("/2/clouddrive/file/current/list?series_id=s1&pdir_fids=d1&direction=after&cur_fid=a"));
    EXPECT_EQ(page["data"]["cur"]["fid"], "a");
    EXPECT_EQ(page["data"]["list"], nlohmann::json::parse(R"([{"fid":"c","pdir_fid":"d1"}])"));
    EXPECT_EQ(page["metadata"]["_total"], 2);

    // v9 has no file of its own and gets the general one, reduced to the part asked for plus
    // grant_status. v1 has its own file without grant_status, so its answer has none either. The
    // request that asks for no part gets an empty object.
    EXPECT_EQ(json(get("/ai/check?video_fid=v9&fetch_ai_course=1"))["data"],
              nlohmann::json::parse(R"({"grant_status":true,"courseware":{"c":1}})"));
    EXPECT_EQ(json(get("/ai/check?video_fid=v1&fetch_ai_manuscript=1"))["data"],
              nlohmann::json::parse(R"({"manuscript":{"own":1}})"));
    EXPECT_EQ(json(get("/ai/doc/check?video_fid=v1"))["data"], nlohmann::json::object());
}

// A player builds the note page's address itself, without a scenario: the page is
// served declaring the scenario the cloud was told to run, and no other markup gets in.
TEST_F(CloudRoutesTest, TheNotePageDeclaresTheScenarioItRunsByDefault) {
    QDir(dir.path()).mkpath("note_page");
    write("note_page/note_page.html", R"(<head><meta name="default-scenario" content="idle"></head>)");
    // Fetches the page anew on each call, so the checks see the effect of each install.
    const auto served = [&] { return get(fake_cloud::kNotePagePath).body.toStdString(); };
    EXPECT_EQ(served(), R"(<head><meta name="default-scenario" content="idle"></head>)");

    ASSERT_TRUE(fake_cloud::installNotePageRoute(server, dir.path(), "session"));
    EXPECT_EQ(served(), R"(<head><meta name="default-scenario" content="session"></head>)");

    // A refused name must return false and also leave the earlier installation alone, hence the
    // last check still finds "session".
    for (const QString refused : {R"(x"><script>)", "a b", "../idle"})
        EXPECT_FALSE(fake_cloud::installNotePageRoute(server, dir.path(), refused)) << refused.toStdString();
    EXPECT_EQ(served(), R"(<head><meta name="default-scenario" content="session"></head>)");
}

}  // namespace

namespace {

// Adds POST requests and reading of the "data" object to the common fixture. dataOf gives an empty
// object when "data" is missing or not an object.
class SubtitleRoutesTest : public CloudRoutesTest {
protected:
    RawReply post(const std::string& target, const std::string& body) {
        return exchange(server.port(), QByteArray::fromStdString(
                                           "POST " + target + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                           std::to_string(body.size()) + "\r\n\r\n" + body));
    }
    static QJsonObject dataOf(const RawReply& reply) {
        return QJsonDocument::fromJson(reply.body).object().value("data").toObject();
    }
};

// A subtitle file's address is the server's own, and only listed files have one.
TEST_F(SubtitleRoutesTest, SubtitleFilesAreDownloadedFromTheServersOwnAddress) {
    QDir(dir.path()).mkpath("subtitle_files");
    write("subtitle_files/s1", "1\n00:00:01,000 --> 00:00:02,000\nhi\n");
    const auto info = post("/1/clouddrive/file/download", R"({"fids":["s1"]})");
    ASSERT_EQ(info.status, 200);
    // Here "data" is an array with one entry per file, so dataOf cannot be used.
    const auto entry = QJsonDocument::fromJson(info.body).object().value("data").toArray().at(0).toObject();
    const auto url = entry.value("download_url").toString().toStdString();
    const std::string prefix = server.baseUrl() + "/media/subtitle/";
    // rfind with position 0 can only match at the start, so this checks that the address begins
    // with the prefix.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    EXPECT_EQ(get(url.substr(server.baseUrl().size())).body, "1\n00:00:01,000 --> 00:00:02,000\nhi\n");

    // The unknown id is reported by a code inside the JSON body. The encoded path below points at
    // play.json, which does exist one level up, so its 404 is a refusal.
    const auto unknown = post("/1/clouddrive/file/download", R"({"fids":["../s1"]})");
    EXPECT_EQ(QJsonDocument::fromJson(unknown.body).object().value("code").toInt(), 41004);
    EXPECT_EQ(get("/media/subtitle/..%2Fplay.json").status, 404);
}

// A task generates for two polls, with growing progress, then gives its text.
TEST_F(SubtitleRoutesTest, AnAITaskGeneratesThenCompletes) {
    const auto submitted = post("/video/subtitle/submit",
                                R"({"fid":"v1","source_lang":"en","translate_lang":"cn","task_type":"1"})");
    const auto task = dataOf(submitted);
    EXPECT_EQ(task.value("status").toInt(), 1);
    EXPECT_EQ(task.value("predict_complete_time").toInteger(), 90000);
    EXPECT_EQ(task.value("tq_gap").toInteger(), 3000);
    const auto poll = [&] {
        return dataOf(get("/video/subtitle/result?bilingual=1&task_id=" +
                          task.value("task_id").toString().toStdString()));
    };
    // Each poll moves the task on, so these three calls must stay in this order and no other poll
    // may come between them. The first two report status 1 with rising progress, the third status
    // 2 with the text.
    const auto first = poll();
    const auto second = poll();
    const auto done = poll();
    EXPECT_EQ(first.value("status").toInt(), 1);
    EXPECT_LT(first.value("progress").toInt(), second.value("progress").toInt());
    EXPECT_EQ(done.value("status").toInt(), 2);
    // The text travels as base64. It has to hold both the source and the translated language,
    // since the poll asks for bilingual output.
    const auto text = QByteArray::fromBase64(done.value("subtitle_content").toString().toLatin1());
    EXPECT_TRUE(text.contains("[cn] v1") && text.contains("[en] v1")) << text.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(get("/video/subtitle/result?task_id=nope").body)
                  .object()
                  .value("code")
                  .toInt(),
              41404);
}

}  // namespace
