/*
 * Runs the play information loader against a local fake cloud server, a fake shell and a host that
 * records calls. A load leaves traces in three places, and the tests compare them: the returned
 * result, the video slice of the global store and the ordered call log of the host. Server
 * answers, switches and stored preferences have to be arranged before the load starts, because the
 * loader reads them while it runs. The resume position test at the end needs none of this and
 * calls its function directly on replies built by hand.
 */
#include "pelk_video_paly/store/effects/video_play_info_loader.h"

#include <gtest/gtest.h>

#include <QFile>

#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/resume_position.h"
#include "pelk_video_paly/store/video_actions.h"
#include "tests/pelk_video_paly/store/effects/recording_play_info_host.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/hostile_server.h"
#include "tests/support/wait_for.h"
#include "toolkit/prefs/preferences.h"

using pelk::PlayInfoResult;
using toolkit::Json;

namespace {

const char* const kPlayPath = "/1/clouddrive/file/v2/play";
const char* const kFileInfoPath = "/1/clouddrive/file/info";

class PlayInfoLoading : public ::testing::Test {
public:
    testenv::FakeShell shell;
    // Optional so that resetCloud can destroy and rebuild it within one test. std::in_place builds
    // the first one with the fixture, so SetUp can use it at once.
    std::optional<testenv::CloudEnv> cloud{std::in_place};
    testenv::RecordingPlayInfoHost host;
    // Shared with the running load: setting cancel on this object is how a test supersedes a load
    // that is already under way.
    std::shared_ptr<pelk::VideoSwitchOption> option = std::make_shared<pelk::VideoSwitchOption>();
    // Held by the fixture so that the server outlives the load that talks to it. It stays empty
    // until cloudAnswers is called.
    std::optional<testenv::HostileServer> hostile;

    // The cloud API host becomes a server that answers every request with `body` after `head`.
    void cloudAnswers(QByteArray head, testenv::HostileServer::Body body) {
        hostile.emplace(QHostAddress(QHostAddress::LocalHost));
        // Head and body are captured by value because the handler runs later, during the load,
        // when the arguments of this call are gone.
        hostile->answer = [head, body](const testenv::HostileServer::Request&) {
            testenv::HostileServer::Answer answer;
            answer.head = head;
            answer.body.clear();
            answer.mode = body;
            return answer;
        };
        ::setenv("PELK_DAILY_CLOUD_HOST", hostile->url("").c_str(), 1);
        pelk::Config::setEnv("daily");
    }

    void SetUp() override { cloud->installFixtures(); }
    // A fresh server: scripted answers a case left unused must not reach the next.
    void resetCloud() {
        // References into the old server are dead after this, so anything scripted or read must go
        // through cloud again. The fixtures have to be installed anew for the same reason.
        cloud.reset();
        cloud.emplace();
        cloud->installFixtures();
    }
    // TearDown runs while the members still exist, so requests a test left open at the shell are
    // answered before the cloud and the shell are destroyed.
    void TearDown() override { shell.answerAll(); }

    // Waits for the load to finish. A failed load is recorded as a test failure and gives an empty
    // result, so callers assert on result.info before they read it.
    PlayInfoResult load(const std::string& fid) {
        host.source.fid = fid;
        auto outcome = testenv::runOnCloud(pelk::initializeVideoPlayInfo(host, option));
        EXPECT_TRUE(outcome->succeeded());
        return outcome->succeeded() ? *outcome->value : PlayInfoResult{};
    }
    const pelk::VideoState& video() { return pelk::store().state().video; }

    // A missing file fails the test but does not stop it; the caller then goes on with empty text.
    std::string fixtureText(const std::string& path) {
        QFile file(QString(FAKE_CLOUD_FIXTURES "/") + QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }
    // The fixture's stream addresses hold a placeholder of 8 characters, which is the length
    // replaced below. The address put in is that of the current server, so call this after
    // resetCloud, not before.
    std::string playFixture(const std::string& fid) {
        auto text = fixtureText("play/" + fid + ".json");
        for (auto at = text.find("{{base}}"); at != std::string::npos; at = text.find("{{base}}"))
            text.replace(at, 8, cloud->server.baseUrl());
        return text;
    }
};

TEST_F(PlayInfoLoading, CloudFileStoresFileFolderAndClaritiesThenGivesThePlayInfo) {
    const auto result = load("drive_v1");
    ASSERT_TRUE(result.info);
    EXPECT_FALSE(result.cancelled);
    const auto& info = *result.info;
    EXPECT_EQ(info.url, cloud->server.baseUrl() + "/media/drive_high.mp4");
    EXPECT_EQ(info.start, 0);
    EXPECT_EQ(info.title, "第一集 海边.mp4");
    EXPECT_EQ(info.headers.at("referer"), pelk::Config::pelkUrl());
    EXPECT_EQ(info.supportsFormat, "h264");

    const std::vector<std::string> calls = {
        "resetSubtitle",    "resetFeatures",        "fileInfo none",       "parent none",
        "parent drive_dir", "fileInfo drive_v1",    "onDidUpdateFileInfo", "initSeries drive_v1",
        "getCookies",       "title 第一集 海边.mp4"};
    // The log fixes the order as well as the calls. The old file and folder are cleared first, the
    // folder is handed over before the file's own information, and the title comes last.
    EXPECT_EQ(host.calls, calls);
    EXPECT_EQ(video().fid, "drive_v1");
    EXPECT_EQ(video().pdirFid, "drive_dir");
    EXPECT_EQ(video().fileSource, "normal");
    ASSERT_TRUE(video().data);
    EXPECT_EQ(video().data->size(), 2u);
    // The list holds super at 0 and high at 1. With no remembered choice the load starts at high,
    // which matches the address checked above.
    EXPECT_EQ(video().defaultIdx, 1);
    EXPECT_EQ(video().objKey, "obj_drive_v1");
    EXPECT_EQ(host.source.position, "0");
    EXPECT_EQ(host.source.fileName, "第一集 海边.mp4");
    // File information, then the folder, then play information: never in parallel.
    ASSERT_EQ(cloud->server.requests().size(), 3u);
    EXPECT_EQ(cloud->server.requests()[2].path, kPlayPath);

    // The parameters are sent more than once during a load, so the last message is the one that
    // describes the clarity chosen. Comparing the dumped text also checks the order of the
    // members.
    const auto params = shell.requests("fact.baseParams");
    ASSERT_GE(params.size(), 2u);
    EXPECT_EQ(
        params.back()["data"]["data"].dump(),
        R"({"quality":"high","quality_status":"success","supports_format":"h264","obj_key":"obj_drive_v1"})");
}

TEST_F(PlayInfoLoading, TheFirstVideoOfAWindowStartsAtTheRememberedClarity) {
    // Remembered by an earlier window: only in the preferences, not yet in memory.
    const Json stored = {
        {"drive_dir", {{"resolution", "super"}, {"audioTrack", nullptr}, {"subtitleTrack", nullptr}}}};
    auto prefs = testenv::waitFor(toolkit::Preferences::getInstance());
    // Written straight to the preferences, since saving through the manager would also fill its
    // memory and hide a missing read.
    ASSERT_TRUE(testenv::waitFor(prefs->setString("user-select-options", stored.dump())));
    // The key under which the host looks up the remembered choice; it has to equal the key stored
    // above.
    host.key = "drive_dir";
    const auto result = load("drive_v1");
    ASSERT_TRUE(result.info);
    EXPECT_EQ(video().defaultIdx, 0);
    EXPECT_EQ(result.info->url, cloud->server.baseUrl() + "/media/drive_super.mp4");
    // Other events may be sent during the load, so they are filtered by arg1 before counting.
    // Exactly one inheritance may be reported.
    std::vector<Json> inherit;
    for (const auto& e : shell.requests("fact.event"))
        if (e["data"]["arg1"] == "quality_inherit") inherit.push_back(e["data"]["data"]);
    ASSERT_EQ(inherit.size(), 1u);
    EXPECT_EQ(inherit[0]["inherit_type"], "0");
    EXPECT_EQ(inherit[0]["target_quality"], "super");
}

TEST_F(PlayInfoLoading, ErrorTable) {
    struct Case {
        const char* name;
        std::string fid;
        // Runs after resetCloud and gets the fixture as an argument, so it scripts the new server.
        // Left empty, the installed fixture for the file id answers.
        std::function<void(PlayInfoLoading&)> arrange;
        int code;
        // How many clarities the store must hold after the failure: a transcoding reply keeps its
        // list of one, the other failures leave none.
        std::size_t clarities;
    };
    // The expected codes show the order of choice: a code in the server's error body is passed on,
    // as with 31001, a request that fails without one gives 40200, and a reply that cannot be read
    // as the expected kinds gives -1.
    const std::vector<Case> cases = {
        {"transcoding clarity", "drive_v2", {}, 21002, 1},
        {"reply without data", "drive_v3", {}, 23008, 0},
        {"request failure without a body", "drive_v1",
         [](PlayInfoLoading& t) {
             t.cloud->server.script("POST", kPlayPath, fake_cloud::HttpAnswer::json("", 502), 10);
         },
         40200, 0},
        {"request failure with the server's code", "drive_v1",
         [](PlayInfoLoading& t) {
             t.cloud->server.script("POST", kPlayPath, fake_cloud::HttpAnswer::json(R"({"code":31001})", 400),
                                    10);
         },
         31001, 0},
        {"reply of the wrong kinds", "drive_v1",
         [](PlayInfoLoading& t) {
             t.cloud->server.script("POST", kPlayPath, fake_cloud::HttpAnswer::wrongKinds(), 10);
         },
         -1, 0},
        {"a reply dripped a byte a second", "drive_v1",
         [](PlayInfoLoading& t) {
             // At one byte a second the announced 9999 bytes would take almost three hours, so the
             // load has to give up by itself.
             t.cloudAnswers(
                 "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 9999\r\n\r\n",
                 testenv::HostileServer::Body::drip);
         },
         40200, 0},
        {"a reply without end", "drive_v1",
         [](PlayInfoLoading& t) {
             // Without a Content-Length the body ends when the connection closes, which this
             // server does not do.
             t.cloudAnswers("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n",
                            testenv::HostileServer::Body::endless);
         },
         40200, 0},
        {"a reply of 50 MB", "drive_v1",
         [](PlayInfoLoading& t) {
             // 52428800 is 50 times 1024 times 1024. Here the size is announced up front, unlike
             // in the case before.
             t.cloudAnswers(
                 "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 52428800\r\n\r\n",
                 testenv::HostileServer::Body::endless);
         },
         40200, 0},
        {"still transcoding after the 60 s poll", "drive_v1",
         [](PlayInfoLoading& t) {
             auto body = t.playFixture("drive_v2");
             // The 10 characters replaced are the quoted name, the colon and the 0. If the fixture
             // loses this text, find gives npos and replace throws, so the case cannot pass
             // unnoticed with an unchanged body.
             body.replace(body.find("\"tq_gap\":0"), 10, "\"tq_gap\":25");
             t.cloud->server.script("POST", kPlayPath, fake_cloud::HttpAnswer::json(body), 10);
         },
         21002, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is global and outlives a case, so the file details of the previous case are
        // blanked before the next load.
        pelk::store().dispatch(pelk::UpdateFileInfoAction{"", "", "", ""});
        // Must come before arrange, or the scripted answers would be thrown away with the old
        // server. The last case also relies on it to lead requests back from the hostile server to
        // the fake one.
        resetCloud();
        if (c.arrange) c.arrange(*this);
        const auto result = load(c.fid);
        EXPECT_FALSE(result.info);
        ASSERT_TRUE(video().error);
        EXPECT_EQ(video().error->code, c.code);
        // Absent data counts as no clarities, so a case expecting 0 accepts both an empty list and
        // none.
        EXPECT_EQ(video().data.value_or(std::vector<pelk::VideoList>{}).size(), c.clarities);
        EXPECT_FALSE(video().isLoading);
        EXPECT_FALSE(video().isTranscoding);
    }
}

TEST_F(PlayInfoLoading, EngineCookiesAreTheJarsForTheStreamPlusTheReplysPairs) {
    // A login cookie of the shell that must not reach the player: the expected text below does not
    // contain it.
    cloud->shell->cookieText = "login=shell-secret";
    pelk::service().setCookies(cloud->server.baseUrl(), "sess=abc");
    // Path and HttpOnly are attributes, not cookies, so of this header just cdn=tok may remain. It
    // is placed before the pair from the jar.
    cloud->server.script("POST", kPlayPath,
                         fake_cloud::HttpAnswer::json(playFixture("drive_v1"))
                             .withHeader("Set-Cookie", "cdn=tok; Path=/; HttpOnly"));
    const auto result = load("drive_v1");
    ASSERT_TRUE(result.info);
    EXPECT_EQ(video().playCookies, "cdn=tok; sess=abc");
    EXPECT_EQ(result.info->headers.at("cookie"), "cdn=tok; sess=abc");
}

TEST_F(PlayInfoLoading, EachSetCookieOfThePlayReplyIsReadOnItsOwnAndKeepsItsDomain) {
    pelk::service().setCookies(cloud->server.baseUrl(), "sess=abc");
    cloud->server.script("POST", kPlayPath,
                         fake_cloud::HttpAnswer::json(playFixture("drive_v1"))
                             .withHeader("Set-Cookie", "cdn=tok; Path=/")
                             .withHeader("Set-Cookie", "evil=1; Domain=evil.example")
                             .withHeader("Set-Cookie", "cdn2=two")
                             .withHeader("Set-Cookie", "cdn=again"));
    const auto result = load("drive_v1");
    ASSERT_TRUE(result.info);
    // The later cdn value replaces the first and stands after cdn2. The evil pair is missing
    // because its Domain names another host, and the jar's pair follows those of the reply.
    EXPECT_EQ(video().playCookies, "cdn2=two; cdn=again; sess=abc");
}

TEST_F(PlayInfoLoading, ReplyCookiesStayOutWhenTheRemoteSwitchIsOff) {
    cloud->shell->remoteBools["cloud_video_set_cookie_enable"] = false;
    cloud->server.script(
        "POST", kPlayPath,
        fake_cloud::HttpAnswer::json(playFixture("drive_v1")).withHeader("Set-Cookie", "cdn=tok"));
    load("drive_v1");
    EXPECT_EQ(video().playCookies, "");
}

TEST_F(PlayInfoLoading, AFolderThatCannotBeReadKeepsTheFilesOwnInformation) {
    // The handler tells the two lookups apart by fid: the folder's connection is dropped, while
    // the file gets a reply whose name a.mp4 differs from the fixture's, which proves where the
    // stored name came from.
    cloud->server.route("GET", kFileInfoPath, [](const fake_cloud::HttpRequest& request) {
        if (request.queryValue("fid") == "drive_dir") {
            fake_cloud::HttpAnswer dropped;
            dropped.drop = true;
            return dropped;
        }
        return fake_cloud::HttpAnswer::json(
            R"({"code":0,"data":{"fid":"drive_v1","file_name":"a.mp4","pdir_fid":"drive_dir","file_source":"normal"}})");
    });
    const auto result = load("drive_v1");
    EXPECT_TRUE(result.info);
    EXPECT_FALSE(host.parentFileInfo);
    ASSERT_TRUE(host.fileInfo);
    EXPECT_EQ(host.fileInfo->fileName, "a.mp4");
    EXPECT_EQ(video().fileName, "a.mp4");
    // The folder id comes from the file's own record, so it survives the failed folder lookup.
    EXPECT_EQ(video().pdirFid, "drive_dir");
}

TEST_F(PlayInfoLoading, ASupersededLoadEndsCancelledAndWritesNothingMore) {
    auto delayed = fake_cloud::HttpAnswer::json(playFixture("drive_v1"));
    delayed.delayMs = 5000;
    cloud->server.script("POST", kPlayPath, delayed);
    host.source.fid = "drive_v1";
    // The condition returns control once the play request has reached the server. The answer is
    // held back for 5 seconds, so the load is caught waiting for it.
    auto outcome = testenv::runOnCloud(pelk::initializeVideoPlayInfo(host, option),
                                       [&] { return !cloud->server.requestsTo(kPlayPath).empty(); });
    ASSERT_FALSE(outcome->done);

    // The newer load takes over the slice and the source.
    option->cancel = true;
    pelk::store().dispatch(pelk::UpdateFileInfoAction{"", "drive_v4", "第四集 归途.mp4", ""});
    host.source.fid = "drive_v4";
    // Both snapshots are copies taken after the newer load's writes, so any later write by the old
    // load shows up as a difference.
    const auto callsBefore = host.calls;
    const auto before = video();
    testenv::continueOnCloud(outcome);

    ASSERT_TRUE(outcome->succeeded());
    EXPECT_TRUE(outcome->value->cancelled);
    EXPECT_FALSE(outcome->value->info);
    EXPECT_EQ(video(), before);
    EXPECT_EQ(host.calls, callsBefore);
    EXPECT_EQ(host.source.position, "0");
}

TEST_F(PlayInfoLoading, LocalPathIsOneRawClarityWithoutCookies) {
    cloud->shell->cookieText = "login=shell-secret";
    host.source.filePath = "/x/y/movie.mkv";
    // Called directly, because load would set a file id and this case needs the path alone.
    auto outcome = testenv::runOnCloud(pelk::initializeVideoPlayInfo(host, option));
    ASSERT_TRUE(outcome->succeeded());
    const auto& info = outcome->value->info;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->url, "/x/y/movie.mkv");
    EXPECT_EQ(info->start, 0);
    EXPECT_EQ(info->headers.at("cookie"), "");
    EXPECT_EQ(video().fid, "");
    EXPECT_EQ(video().pdirFid, "-1");
    EXPECT_EQ(video().fileName, "movie.mkv");
    EXPECT_EQ(video().fileSource, "LOCAL");
    ASSERT_EQ(video().data->size(), 1u);
    EXPECT_EQ(video().data->at(0).transStatus, "raw");
    EXPECT_FALSE(video().canReportPlayProgress());
    // A local file is described from its path alone, without a single request to the cloud.
    EXPECT_TRUE(cloud->server.requests().empty());
}

TEST_F(PlayInfoLoading, ShareePreviewStoresNoFileNameSoTheTitleIsTheDefault) {
    host.source.isSharePreview = true;
    const auto result = load("drive_v1");
    ASSERT_TRUE(result.info);
    EXPECT_EQ(result.info->url, cloud->server.baseUrl() + "/media/drive_high.mp4");
    EXPECT_EQ(video().fileName, "");
    EXPECT_EQ(video().fid, "drive_v1");
    EXPECT_EQ(host.title, "Pelk网盘播放器");
    // Read from the end of the log: the episode list is emptied for this file just before the last
    // call.
    EXPECT_EQ(host.calls.at(host.calls.size() - 2), "emptyEpisodes drive_v1");
}

TEST_F(PlayInfoLoading, NeitherFileIdNorPathFails) {
    auto outcome = testenv::runOnCloud(pelk::initializeVideoPlayInfo(host, option));
    ASSERT_TRUE(outcome->failed());
    // The outcome keeps the exception as a pointer, so it has to be thrown again before its
    // message can be read.
    try {
        std::rethrow_exception(outcome->error);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "play info is invalid");
    }
}

// Builds a reply whose first entry has no video information, so the duration must be found in the
// second one.
pelk::ClarityData resumeReply(std::int64_t duration, std::int64_t last) {
    pelk::ClarityData reply;
    reply.data = pelk::V2PlayData();
    reply.data->lastPlayInfo.time = last;
    pelk::VideoList noStream;
    pelk::VideoList entry;
    entry.videoInfo = pelk::VideoInfo();
    entry.videoInfo->duration = pelk::Number(duration);
    reply.data->videoList = std::vector<pelk::VideoList>{noStream, entry};
    return reply;
}

TEST(ResumePosition, ThresholdsGrowWithTheDuration) {
    struct Case {
        std::int64_t duration, last, expected;
    };
    // What counts is the time left. At 600 seconds, 590 leaves 10 and resumes, while 591 leaves 9
    // and starts over. The least time left is 5 at 500 and 30 at 3600; at 4000, 60 is enough and
    // 50 is not. A video of 59 seconds starts at 0 even from its middle.
    const std::vector<Case> cases = {
        {59, 30, 0},        {500, 495, 495}, {500, 496, 0},      {600, 590, 590}, {600, 591, 0},
        {3600, 3570, 3570}, {3600, 3571, 0}, {4000, 3940, 3940}, {4000, 3950, 0}, {60, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + "/" + std::to_string(c.last));
        EXPECT_EQ(pelk::updateLastPlayInfo(resumeReply(c.duration, c.last)), c.expected);
    }
    // A reply without data has neither a duration nor a last position and starts at 0.
    EXPECT_EQ(pelk::updateLastPlayInfo(pelk::ClarityData()), 0);
}

}  // namespace
