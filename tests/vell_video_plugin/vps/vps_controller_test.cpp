/*
 * Tests VpsController over real sockets against a loopback HTTP server that gives a canned answer
 * and keeps the requests. A test sets the service's status and answer, then calls run(), which
 * sends one request, waits for its end and returns the failures and the video address. The request
 * as the server saw it is checked afterwards through lastRequest(). Endpoints and the cipher
 * adapter are process-wide settings, so the fixture points the endpoints at its own server and
 * clears them again.
 */
#include "vell_video_plugin/vps/vps_controller.h"

#include <gtest/gtest.h>

#include "fake_cloud/fake_cloud_server.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/completer.h"
#include "vell_video_plugin/core/video_init.h"
#include "vps/proto/vell_vps.pb.h"

using namespace vell;

namespace {

// The parse service on the stand-in cloud's loopback server, with one canned answer;
// the server keeps what it was sent.
class LoopbackParseService {
public:
    LoopbackParseService() {
        server.listen();
        for (const char* path : {"/", "/1/api/video/parse/apps/test"}) {
            // The handler reads status and answer when a request arrives, so a test may change
            // them between runs without setting the routes again. It captures this, so the object
            // has to stay where it was built.
            server.route("POST", path, [this](const fake_cloud::HttpRequest&) {
                fake_cloud::HttpAnswer reply;
                reply.status = status;
                reply.body = answer;
                return reply;
            });
        }
    }
    QUrl url(const QString& path) const { return QUrl(QString::fromStdString(server.baseUrl()) + path); }
    // Needs at least one request to have arrived.
    const fake_cloud::HttpRequest& lastRequest() const { return server.requests().back(); }

    int status = 200;
    QByteArray answer;

private:
    fake_cloud::FakeCloudServer server;
};

struct Outcome {
    std::vector<std::string> log;
    std::optional<std::string> url;
};

// The service's frame header followed by the message.
QByteArray framed(const vps::protobuf::FLVResponsePb& response) {
    // Sixteen bytes, zero except for the third; the serialised message starts right after them.
    QByteArray out(16, '\0');
    out[2] = 0x1F;
    return out + QByteArray::fromStdString(response.SerializeAsString());
}

vps::protobuf::FLVResponsePb responseWith(int code, std::vector<std::string> urls) {
    vps::protobuf::FLVResponsePb r;
    r.set_code(code);
    // Each address gets a video entry of its own with a single fragment; an empty list gives a
    // response without videos.
    for (const auto& u : urls) r.add_videolist()->add_fragment()->set_url(u);
    return r;
}

class VpsControllerTest : public ::testing::Test {
protected:
    VpsControllerTest() {
        // The service member is already listening when this body runs, so its base address is
        // known.
        setVpsEndpoints({service.url("/"), service.url("/1/api/video/parse/apps/test"), "https://page"});
    }
    ~VpsControllerTest() override { setVpsEndpoints({}); }

    // Sends one request and waits (on real sockets) until it has ended.
    Outcome run(VpsRequestInfo request, bool expectEarlyFailure = false) {
        Outcome out;
        // Declared before the controller, like the outcome and the counter, because the callbacks
        // refer to all three; the controller is destroyed first.
        toolkit::Completer<void> ended;
        int failures = 0;
        VpsController vps(
            request,
            [&](const VpsRequestInfo&, const ParsedVideoInfo& info) {
                out.url = info.url;
                ended.complete();
            },
            [&](std::int64_t code, std::optional<std::string> message, const VpsRequestInfo&) {
                out.log.push_back(std::to_string(code) + ":" + message.value_or("<none>"));
                // An early failure does not end the request. When one is expected, the first
                // failure is just logged (1 > 1 is false) and the second ends the wait (2 > 1);
                // otherwise the first one ends it.
                if (++failures > (expectEarlyFailure ? 1 : 0)) ended.complete();
            });
        vps.sendFlvRequest();
        EXPECT_TRUE(vps.isBusy());
        vps.sendFlvRequest();  // busy: nothing happens
        testenv::waitForIo(ended.future(), 10000);
        EXPECT_FALSE(vps.isBusy());
        return out;
    }
    void identityCipher() {
        VideoInit::instance().encryptAdapter =
            EncryptAdapter{[](const std::string& s) { return s; }, [](const std::string& s) { return s; }};
    }

    LoopbackParseService service;
};

}  // namespace

TEST_F(VpsControllerTest, WithoutACipherItReportsSoAndTheAnswerCannotBeRead) {
    service.answer = framed(responseWith(0, {"https://cdn/a.flv"}));
    // The request is sent even without a cipher, so two failures are logged: the missing cipher
    // first, then the answer that could not be read.
    const auto out = run({true, "p_720"}, true);
    EXPECT_EQ(out.log, (std::vector<std::string>{"-1:need encrypt method", "-1:"}));
    const auto& sent = service.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/1/api/video/parse/apps/test");
    EXPECT_EQ(sent.header("x-version"), "2.0");
    EXPECT_NE(sent.header("accept-encoding").find("gzip"), std::string::npos);
    // Without a cipher the body is the 16-byte header alone, with no message after it.
    EXPECT_EQ(sent.header("content-length"), "16");
    ASSERT_EQ(sent.body.size(), 16);
    EXPECT_EQ(sent.body[2], 0x1F);
    EXPECT_EQ(sent.body[3], 2);
}

TEST_F(VpsControllerTest, WithACipherTheFirstFragmentIsPlayed) {
    identityCipher();
    service.answer = framed(responseWith(0, {"https://cdn/a.flv", "https://cdn/b.flv"}));
    // The first field of the request info selects the endpoint: false goes to "/", true in the
    // test above to the parse path.
    const auto out = run({false, "p_1080"});
    EXPECT_TRUE(out.log.empty());
    EXPECT_EQ(out.url, "https://cdn/a.flv");
    EXPECT_EQ(service.lastRequest().method, "POST");
    EXPECT_EQ(service.lastRequest().path, "/");
    vps::protobuf::FLVRequestPb sent;
    // Skips the 16-byte header; the rest parses directly because the identity cipher leaves the
    // message as it was.
    ASSERT_TRUE(sent.ParseFromString(service.lastRequest().body.mid(16).toStdString()));
    EXPECT_EQ(sent.pageurl(), "https://page");
    EXPECT_EQ(sent.resolution(), "p_1080");
    EXPECT_EQ(sent.maxresolution(), "p_1080");
    EXPECT_EQ(sent.packinfo().fr(), "android");
    EXPECT_EQ(sent.mobileinfo().width(), 0);
    EXPECT_TRUE(sent.has_authinfo());
}

TEST_F(VpsControllerTest, FailuresCarryTheServiceCodeOrTheStatus) {
    identityCipher();
    const struct {
        int status;
        QByteArray answer;
        const char* expected;
    } cases[] = {
        {200, framed(responseWith(7, {})), "7:<none>"},
        {200, framed(responseWith(0, {})), "-1:"},
        {200, QByteArray(16, '\0') + "not a message", "-1:"},
        {500, "oops", "500:"},
        {404, "", "404:"},
    };
    for (const auto& c : cases) {
        service.status = c.status;
        service.answer = c.answer;
        EXPECT_EQ(run({false, "p_720"}).log, std::vector<std::string>{c.expected}) << c.status;
    }
}

TEST_F(VpsControllerTest, AnUnreachableServiceIsAFailure) {
    identityCipher();
    // Replaces the fixture's endpoints with a loopback port where no server is expected; with no
    // HTTP status to report, the code is -1.
    setVpsEndpoints({QUrl("http://127.0.0.1:1/"), QUrl(), ""});
    EXPECT_EQ(run({false, "p_720"}).log, std::vector<std::string>{"-1:"});
}

TEST(VpsResponseDefaults, PreloadSizeDefaultsToZeroAndRequiredFieldsAreChecked) {
    vps::protobuf::VideoPlayCtrlInfo info;
    // Reading an unset field gives its default but does not count as setting it, so the message is
    // still incomplete. Setting the size to 0 explicitly does count, though the value is the same.
    EXPECT_EQ(info.preloadsize(), 0);
    EXPECT_FALSE(info.IsInitialized());
    info.set_pcdnenablemode(1);
    info.set_preloadmethod("m");
    info.set_preloadsize(0);
    EXPECT_TRUE(info.IsInitialized());
}
