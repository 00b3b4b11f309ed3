#include "pelk_video_paly/apis/file_upload.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/pelk_video_paly/support/cloud_env.h"

namespace {

using fake_cloud::HttpAnswer;
using pelk::UploadFileStatus;

// An upload touches these three paths in the order pre, storage, finish. The storage path is
// appended to the server's base address to form the upload_url of the pre reply.
constexpr const char* kPre = "/1/clouddrive/file/formupload/pre";
constexpr const char* kFinish = "/1/clouddrive/file/upload/finish";
constexpr const char* kStorage = "/storage";

class FileUploadTest : public ::testing::Test {
protected:
    FileUploadTest() {
        // QFile closes the file when it goes out of scope at the end of this constructor, so the
        // 25000 bytes are on disk before a test body starts.
        QFile file(path());
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(25000, 'x'));  // more than two checksum pieces
        // These two routes are standing answers. A test that scripts the same path gets its
        // scripted answer instead.
        cloud.server.route("POST", kStorage, [](const auto&) { return HttpAnswer::json("{}"); });
        cloud.server.route("POST", kFinish, [](const auto&) { return HttpAnswer::json(R"({"code":0})"); });
    }
    QString path() const { return dir.filePath("shot.jpg"); }
    // Builds the data object of a pre reply, with upload_url pointing back at this server.
    // extraKeys is pasted in before the closing brace, so it must be empty or start with a comma.
    // It may repeat a key: the rows that send "finish":true or another upload_url rely on the
    // later value being the one taken.
    std::string preData(const std::string& extraKeys) const {
        return R"({"task_id":"T","obj_key":"K","fid":"F","finish":false,"upload_url":")" +
               cloud.server.baseUrl() + kStorage +
               R"(","upload_auth":{"auth_key":"S","policy":"P","key_id":"ID"},"callback":{"callbackUrl":"u","callbackBody":"b"})" +
               extraKeys + "}";
    }
    // Runs one upload to its end and returns its result. If pauseWhen stops the run early, the
    // outcome is not done yet; the token is then cancelled and the same call is carried on until
    // it ends. The upload received a copy of the token, so the cancel reaches it through state
    // that the copies share.
    pelk::UploadFileResult upload(pelk::CancelToken token = {}, std::function<bool()> pauseWhen = {}) {
        auto outcome = testenv::runOnCloud(
            pelk::formUploadFile(path(), token, "shot.jpg", toolkit::Json{{"pdir_fid", "3"}}), pauseWhen);
        if (!outcome->done) {
            token.cancel();
            testenv::continueOnCloud(outcome);
        }
        // Failed and cancelled uploads also arrive as a value: the result's status tells them
        // apart, not a thrown error.
        EXPECT_TRUE(outcome->succeeded());
        return *outcome->value;
    }

    QTemporaryDir dir;
    testenv::CloudEnv cloud;
};

TEST_F(FileUploadTest, TheFullPathPostsTheFormInOrderFinishesAndReturnsTheFid) {
    cloud.server.script("POST", kPre, HttpAnswer::json(R"({"code":0,"data":)" + preData("") + "}"));
    const auto result = upload();

    EXPECT_TRUE(result.isSuccess());
    EXPECT_EQ(result.fid, "F");
    const auto pre = toolkit::Json::parse(cloud.server.requestsTo(kPre).front().body.toStdString());
    const auto sums = pelk::checkFileSum(path());
    // Comparing whole objects also catches a key too many or too few. pdir_fid comes from the
    // caller's extra JSON, the size matches the 25000 bytes written, and file_local_path is the
    // folder without the file name.
    EXPECT_EQ(pre, (toolkit::Json{{"size", 25000},
                                  {"md5", sums->md5},
                                  {"sha1", sums->sha1},
                                  {"file_name", "shot.jpg"},
                                  {"file_local_path", dir.path().toStdString()},
                                  {"format_type", "image/jpg"},
                                  {"same_path_reuse", true},
                                  {"pdir_fid", "3"}}));

    ASSERT_EQ(cloud.server.requestsTo(kStorage).size(), 1u);
    const auto storage = cloud.server.requestsTo(kStorage).front();
    std::vector<std::string> names;
    // Collects the part names as they stand in the body, so the comparison below checks their
    // order too. Latin-1 maps each byte to one character, which lets a body with file content in
    // it be searched as text.
    const auto matches =
        QRegularExpression(R"re(name="([^"]+)")re").globalMatch(QString::fromLatin1(storage.body));
    for (auto it = matches; it.hasNext();) names.push_back(it.next().captured(1).toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"key", "policy", "VexaAccessKeyId", "success_action_status",
                                               "signature", "callback", "file"}));
    EXPECT_TRUE(storage.body.contains(QByteArray(25000, 'x')));
    // The storage POST is not a cloud API call: no query keys, no cookies.
    EXPECT_TRUE(storage.query.isEmpty());
    EXPECT_TRUE(storage.header("cookie").empty());

    const auto finish = toolkit::Json::parse(cloud.server.requestsTo(kFinish).front().body.toStdString());
    // The finish call hands back the task_id and obj_key that the pre reply gave, here "T" and
    // "K", and nothing else.
    EXPECT_EQ(finish, (toolkit::Json{{"task_id", "T"}, {"obj_key", "K"}}));
}

// One row of the table: the replies to plant and the end to expect. An empty storage or finish
// keeps the fixture's success reply, and preStatus comes last with a default so that rows can
// leave it out.
struct OutcomeCase {
    std::string name;
    std::function<std::string(const FileUploadTest&)> preReply;  // empty: the local file is missing
    std::optional<HttpAnswer> storage;
    std::optional<HttpAnswer> finish;
    UploadFileStatus status;
    std::optional<std::int64_t> code;
    std::optional<std::string> fid;
    // Shows how far the upload got: 0 means that it ended before the form was posted.
    std::size_t storageRequests;
    int preStatus = 200;
};

class UploadOutcomeTest : public FileUploadTest, public ::testing::WithParamInterface<OutcomeCase> {
public:
    // A FileUploadTest helper made reachable from the table's functions.
    static std::string pre(const FileUploadTest& test, const std::string& extra) {
        // preData is protected, so a derived class may call it only through an object of its own
        // type. The cast holds because EndsAsExpected, where these functions are called, passes
        // its own UploadOutcomeTest object.
        return R"({"code":0,"data":)" + static_cast<const UploadOutcomeTest&>(test).preData(extra) + "}";
    }
};

TEST_P(UploadOutcomeTest, EndsAsExpected) {
    const auto& c = GetParam();
    if (c.preReply) {
        cloud.server.script("POST", kPre, HttpAnswer::json(c.preReply(*this), c.preStatus));
    } else {
        // The fixture's constructor has already written the file, so the missing-file row has to
        // take it away again.
        QFile::remove(path());
    }
    if (c.storage) cloud.server.script("POST", kStorage, *c.storage);
    if (c.finish) cloud.server.script("POST", kFinish, *c.finish);
    const auto result = upload();
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.fid, c.fid);
    EXPECT_EQ(cloud.server.requestsTo(kStorage).size(), c.storageRequests);
}

// A refusal whose body is not JSON, so there is no code to read from it. Its row expects a failed
// status with an empty code, unlike the rows that expect -1.
HttpAnswer xmlDenied() {
    HttpAnswer answer;
    answer.status = 403;
    answer.headers.emplace_back("Content-Type", "application/xml");
    answer.body = "<Error><Code>AccessDenied</Code></Error>";
    return answer;
}

// The pre replies are functions because the table is built before a fixture exists, and the
// server's address is known only once the test runs. A failing code in a pre or finish reply is
// passed on as it is (5, 7, 31), and a code of 0 without data still counts as failed. The value -1
// stands for failures without such a code, such as a truncated reply or a missing file.
INSTANTIATE_TEST_SUITE_P(
    Replies, UploadOutcomeTest,
    ::testing::Values(
        OutcomeCase{
            "InstantFinish",
            [](const auto&) { return std::string(R"({"code":0,"data":{"finish":true,"fid":"F1"}})"); },
            {},
            {},
            UploadFileStatus::success,
            std::nullopt,
            "F1",
            0},
        OutcomeCase{
            "FinishWithoutFidStillUploads",
            [](const auto& self) { return UploadOutcomeTest::pre(self, R"(,"finish":true,"fid":"")"); },
            {},
            {},
            UploadFileStatus::success,
            std::nullopt,
            "",
            1},
        OutcomeCase{"StorageDeniesWithXml",
                    [](const auto& self) { return UploadOutcomeTest::pre(self, ""); },
                    xmlDenied(),
                    {},
                    UploadFileStatus::failed,
                    std::nullopt,
                    std::nullopt,
                    1},
        OutcomeCase{"PlainHttpStorageElsewhereIsRefused",
                    [](const auto& self) {
                        return UploadOutcomeTest::pre(self, R"(,"upload_url":"http://upload.example.com/")");
                    },
                    {},
                    {},
                    UploadFileStatus::failed,
                    -1,
                    std::nullopt,
                    0},
        OutcomeCase{"FinishAsText",
                    [](const auto& self) { return UploadOutcomeTest::pre(self, R"(,"finish":"true")"); },
                    {},
                    {},
                    UploadFileStatus::failed,
                    -1,
                    std::nullopt,
                    0},
        OutcomeCase{"PreCodeNotZero",
                    [](const auto&) { return std::string(R"({"code":5,"data":{}})"); },
                    {},
                    {},
                    UploadFileStatus::failed,
                    5,
                    std::nullopt,
                    0},
        OutcomeCase{"PreWithoutData",
                    [](const auto&) { return std::string(R"({"code":0})"); },
                    {},
                    {},
                    UploadFileStatus::failed,
                    0,
                    std::nullopt,
                    0},
        OutcomeCase{"FinishCodeNotZero",
                    [](const auto& self) { return UploadOutcomeTest::pre(self, ""); },
                    {},
                    HttpAnswer::json(R"({"code":7})"),
                    UploadFileStatus::failed,
                    7,
                    std::nullopt,
                    1},
        OutcomeCase{"PreErrorReplyCarriesItsCode",
                    [](const auto&) { return std::string(R"({"code":31})"); },
                    {},
                    {},
                    UploadFileStatus::failed,
                    31,
                    std::nullopt,
                    0,
                    400},
        OutcomeCase{"PreReplyTruncated",
                    [](const auto&) { return std::string(R"({"code":0,"data":)"); },
                    {},
                    {},
                    UploadFileStatus::failed,
                    -1,
                    std::nullopt,
                    0},
        OutcomeCase{"PreReplyAList",
                    [](const auto&) { return std::string(R"([{"code":0}])"); },
                    {},
                    {},
                    UploadFileStatus::failed,
                    -1,
                    std::nullopt,
                    0},
        OutcomeCase{"NoLocalFile", {}, {}, {}, UploadFileStatus::failed, -1, std::nullopt, 0}),
    [](const ::testing::TestParamInfo<OutcomeCase>& param) { return param.param.name; });

TEST_F(FileUploadTest, ACancelDuringTheStoragePostEndsCanceledWithoutFinish) {
    cloud.server.script("POST", kPre, HttpAnswer::json(R"({"code":0,"data":)" + preData("") + "}"));
    auto slow = HttpAnswer::json("{}");
    // The delay holds the storage POST open. The run pauses once the server has recorded that
    // request, so the cancel lands between the request and its answer; an immediate answer could
    // let the upload reach the finish call first.
    slow.delayMs = 5000;
    cloud.server.script("POST", kStorage, slow);
    const auto result = upload({}, [&] { return !cloud.server.requestsTo(kStorage).empty(); });
    EXPECT_EQ(result.status, UploadFileStatus::canceled);
    EXPECT_TRUE(cloud.server.requestsTo(kFinish).empty());
}

}  // namespace
