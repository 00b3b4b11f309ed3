/*
 * Runs the load of an external subtitle file end to end: videoManager() is given a track, the fake
 * cloud is asked for a download address, the body is fetched into the cache folder and its path
 * goes to the simulated engine. The tests select tracks through choose(), which waits for one more
 * load result, and then read what was recorded: results, engine options, monitor records, server
 * requests and the files on disk. The fixture starts the video in its constructor, so prepared
 * cache files, scripted answers and remote values must be in place before choose() is called.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "pelk_video_paly/store/effects/video_manager.h"
#include "tests/pelk_video_paly/biz/subtitle/subtitle_support.h"
#include "tests/pelk_video_paly/support/file_age.h"

using pelk::videoManager;
using toolkit::Json;

namespace {

// The whole list of results is compared with these, so a match also proves that exactly one result
// was announced.
const std::vector<std::map<std::string, bool>> kShown{{{"success", true}, {"type_ai", false}}};
const std::vector<std::map<std::string, bool>> kFailed{{{"success", false}, {"type_ai", false}}};

class SubtitleFileLoad : public ::testing::Test {
protected:
    testenv::SubtitleEnv s;

    SubtitleFileLoad() { s.start(); }

    // A file of the video's folder as the listing gives it.
    static pelk::SubtitleInfoPtr listed(const std::string& fid, const std::string& name, std::int64_t size) {
        auto t = std::make_shared<pelk::SubtitleInfo>(pelk::SubtitleType::extenal);
        t->fid = fid;
        t->fileName = name;
        // A size of -1 stands for a listing without a length, which makes a cached or fetched file
        // of any length acceptable.
        t->size = size;
        return t;
    }
    void choose(const pelk::SubtitleInfoPtr& track) {
        // The load ends some time after the selection returns, so the count is taken first and the
        // wait is for it to grow. A second choose() in one test therefore does not stop at the
        // result of the first.
        const auto before = s.loadResults.size();
        videoManager().handleSelectSubtitle(track);
        s.until([&] { return s.loadResults.size() > before; });
        s.env.run(toolkit::delay(10));
    }
    QString cached(const QString& name) const { return s.cacheFolder() + "/" + name; }
    // The age is set after the file is closed, since writing would renew its times. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    void putInCache(const QString& name, qsizetype bytes, double minutesAgo) {
        QDir().mkpath(s.cacheFolder());
        QFile file(cached(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
        file.close();
        ASSERT_TRUE(testenv::setEntryAge(cached(name), minutesAgo));
    }
    // Zero means the cache served the track without asking the cloud for an address.
    std::size_t addressRequests() const {
        return s.env.cloud.server.requestsTo("/1/clouddrive/file/download").size();
    }
};

TEST_F(SubtitleFileLoad, AListedFileIsDownloadedIntoTheCacheAndShown) {
    // The start of the video has already fetched the folder listing, so the list is in the store
    // before anything is chosen.
    ASSERT_TRUE(s.slice().extenalSubtitleList);
    const auto track = s.slice().extenalSubtitleList->front();
    choose(track);

    // The cached name is the fid, an underscore and the listed name, which keeps equal names from
    // different fids apart.
    const QString path = cached("drive_s1_第一集 海边.srt");
    EXPECT_EQ(s.toasts->shown.front(), "字幕加载中...");
    // The fake cloud's body for this track is 91 bytes long; the length cases further down count
    // on the same number.
    EXPECT_EQ(QFileInfo(path).size(), 91);
    EXPECT_EQ(track->filePath, path.toStdString());
    const auto added = s.engineOption("rw.instance.add_subtitle");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(Json::parse(added[0]), (Json{{"subtitle_id", "drive_s1"},
                                           {"subtitle_context", "drive_s1"},
                                           {"subtitle_url", path.toStdString()}}));
    EXPECT_EQ(s.loadResults, kShown);
    EXPECT_EQ(s.slice().subtitleIndex, 1);
    EXPECT_EQ(s.monitor.named("字幕下载地址请求成功").size(), 1u);
    const auto downloaded = s.monitor.named("字幕文件下载成功");
    ASSERT_EQ(downloaded.size(), 1u);
    EXPECT_EQ(downloaded[0].dimensions[0], "1");
    EXPECT_EQ(downloaded[0].dimensions[1], "drive_s1");
    EXPECT_EQ(downloaded[0].dimensions[2], "0");
    const auto fetches = s.env.cloud.server.requestsTo("/media/subtitle/drive_s1");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_FALSE(fetches[0].header("referer").empty());
}

struct CachedCase {
    std::string name;
    std::int64_t listedSize;
    qsizetype bytesInCache;
    bool downloads;
    bool shown;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const CachedCase& c, std::ostream* os) {
    *os << c.name;
}

class CachedSubtitleFile : public SubtitleFileLoad, public ::testing::WithParamInterface<CachedCase> {};

// A file of the listed length (any length when the listing gave none) is used from the
// cache and counts as just used; another is fetched again, and a download that still
// has the wrong length is a failed load.
TEST_P(CachedSubtitleFile, IsUsedOnlyWhenItsLengthIsTheListedOne) {
    const auto& c = GetParam();
    putInCache("drive_s1_a.srt", c.bytesInCache, 60);
    // Read before the load, so that the time stamped on a cache hit can be compared exactly,
    // before choose() lets the fake clock move on.
    const std::int64_t now = toolkit::Clock::nowMs();
    choose(listed("drive_s1", "a.srt", c.listedSize));

    EXPECT_EQ(addressRequests(), c.downloads ? 1u : 0u);
    EXPECT_EQ(s.loadResults, c.shown ? kShown : kFailed);
    if (!c.downloads) {
        // The file went in as 60 minutes old, so this equality proves that the hit renewed it, and
        // pruning will now count it among the newest.
        EXPECT_EQ(QFileInfo(cached("drive_s1_a.srt")).lastRead().toMSecsSinceEpoch(), now);
        EXPECT_EQ(QFileInfo(cached("drive_s1_a.srt")).size(), c.bytesInCache);
    } else {
        // Holds for both downloading cases. OtherLength wants 2048 bytes and gets 91, so its load
        // fails, yet the fetched file has replaced the 1000 old bytes and stays.
        EXPECT_EQ(QFileInfo(cached("drive_s1_a.srt")).size(), 91);
    }
}

INSTANTIATE_TEST_SUITE_P(SubtitleFileLoad, CachedSubtitleFile,
                         ::testing::Values(CachedCase{"ListedLength", 2048, 2048, false, true},
                                           CachedCase{"OtherLength", 2048, 1000, true, false},
                                           CachedCase{"UnknownLength", -1, 1000, false, true},
                                           CachedCase{"FetchedAgainToTheListedLength", 91, 1000, true, true}),
                         [](const auto& param) { return param.param.name; });

// Whatever the cloud calls a file, it is written directly into the cache folder.
TEST_F(SubtitleFileLoad, NamesFromTheCloudLandInTheCacheFolder) {
    choose(listed("drive_s2", "../x.srt", -1));
    choose(listed("drive_s2", "a/b.srt", -1));
    // The cloud gives the strange id an address of a real file.
    const std::string address = s.env.cloud.server.baseUrl() + "/media/subtitle/drive_s3";
    // The id becomes part of the cached file name too, so it is tried with a path in it just like
    // the names above.
    s.env.cloud.server.script(
        "POST", "/1/clouddrive/file/download",
        fake_cloud::HttpAnswer::json(
            Json{{"code", 0}, {"data", {{{"fid", "../y"}, {"download_url", address}}}}}.dump()));
    choose(listed("../y", "c.srt", -1));

    EXPECT_EQ(s.loadResults.size(), 3u);
    for (const auto& result : s.loadResults) EXPECT_TRUE(result.at("success"));
    // A file that climbed out of the subtitle folder would show up here as a further entry.
    EXPECT_EQ(QDir(s.cache.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"cache_sbutitle"});
    const auto files = QDir(s.cacheFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Three tracks must give three entries, so the two names made from the same fid stay distinct.
    EXPECT_EQ(files.size(), 3);
    for (const auto& name : files) EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
}

// After a load the cache keeps the remote maximum of files, the most recently used.
TEST_F(SubtitleFileLoad, ALoadPrunesTheCacheToTheRemoteMaximum) {
    s.env.remote->values["video_player_extenal_subtitle_file_cache_max"] = 3;
    // The old files are 10, 20, 30 and 40 minutes old. With the new download that makes five, and
    // a maximum of 3 drops the two oldest, old3 and old4.
    for (int i = 1; i <= 4; ++i) putInCache(QString("old%1.srt").arg(i), 10, 10 * i);
    choose(listed("drive_s1", "a.srt", -1));
    s.env.run(toolkit::delay(10));
    EXPECT_EQ(QDir(s.cacheFolder()).entryList(QDir::Files, QDir::Name),
              (QStringList{"drive_s1_a.srt", "old1.srt", "old2.srt"}));
}

struct FailureCase {
    std::string name;
    std::string path;  // the route that misbehaves
    std::string method;
    fake_cloud::HttpAnswer answer;
    std::string record;  // the failure record
    // Expected as the record's first dimension; for a refused address it is the code from the
    // reply, 41004.
    std::string c1;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

fake_cloud::HttpAnswer cutShort() {
    fake_cloud::HttpAnswer answer;
    // The connection ends after 20 of these 200 bytes, so the client holds a partial file that
    // must not stay in the cache.
    answer.body = QByteArray(200, 'x');
    answer.cutBodyAt = 20;
    return answer;
}

class FailedSubtitleDownload : public SubtitleFileLoad, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedSubtitleDownload, FailsTheLoadAndLeavesNoFile) {
    const auto& c = GetParam();
    s.env.cloud.server.script(c.method, c.path, c.answer, 10);
    // Listed with the length of the intact body, so the failure comes from the scripted answer and
    // not from a wrong listing.
    choose(listed("drive_s1", "a.srt", 91));

    EXPECT_EQ(s.loadResults, kFailed);
    EXPECT_FALSE(QFileInfo::exists(cached("drive_s1_a.srt")));
    EXPECT_TRUE(s.engineOption("rw.instance.add_subtitle").empty());
    const auto failed = s.monitor.named(c.record);
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed[0].dimensions[0], c.c1);
    EXPECT_EQ(failed[0].dimensions[1], "drive_s1");
    // An address that never came is not reported as one that did.
    if (c.record == "字幕下载地址请求失败") {
        EXPECT_TRUE(s.monitor.named("字幕下载地址请求成功").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    SubtitleFileLoad, FailedSubtitleDownload,
    ::testing::Values(
        FailureCase{"AddressRefused", "/1/clouddrive/file/download", "POST",
                    fake_cloud::HttpAnswer::json(R"({"status":200,"code":41004,"message":"no"})"),
                    "字幕下载地址请求失败", "41004"},
        FailureCase{"AddressUnreachable", "/1/clouddrive/file/download", "POST",
                    fake_cloud::HttpAnswer{.drop = true}, "字幕下载地址请求失败", "40200"},
        FailureCase{"FileMissing", "/media/subtitle/drive_s1", "GET",
                    fake_cloud::HttpAnswer::json(R"({"message":"gone"})", 404), "字幕文件下载失败", "0"},
        FailureCase{"ConnectionDroppedMidBody", "/media/subtitle/drive_s1", "GET", cutShort(),
                    "字幕文件下载失败", "0"}),
    [](const auto& param) { return param.param.name; });

// The address reply is reported without the secrets it may carry.
TEST_F(SubtitleFileLoad, AFailureRecordMasksSecrets) {
    s.env.cloud.server.script("POST", "/1/clouddrive/file/download",
                              fake_cloud::HttpAnswer::json(R"({"code":5,"message":"x","token":"s3cret"})"));
    choose(listed("drive_s1", "a.srt", 91));
    const auto failed = s.monitor.named("字幕下载地址请求失败");
    ASSERT_EQ(failed.size(), 1u);
    ASSERT_TRUE(failed[0].data);
    // The entry has to exist, or the loop below would pass simply because there was nothing to
    // search.
    ASSERT_TRUE(failed[0].data->count("b1"));
    for (const auto& [key, value] : *failed[0].data)
        EXPECT_EQ(value.find("s3cret"), std::string::npos) << value;
}

}  // namespace
