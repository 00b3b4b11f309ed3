#include "tests/support/hostile_server.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <functional>

#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/apis/http_transport.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/config/config.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/support/test_env.h"

namespace {

using fake_cloud::HttpAnswer;
using pelk::HttpError;
using pelk::HttpErrorType;
using testenv::HostileServer;

constexpr const char* kLoginCookies = "__pus=p1;__kp=k1;__uid=u1";

class HostileServerTest : public ::testing::Test {
protected:
    HostileServerTest() {
        // The login goes both into the shell's cookie text, which the note request uses, and into
        // the service's cookie jar. With one of them missing, some of the call kinds below would
        // have no cookie to leak.
        cloud.shell->cookieText = kLoginCookies;
        pelk::service().setCookies(pelk::RequestService::BASE_URL(), kLoginCookies);
    }

    // Runs the call to its end on the fake clock; its failure, if any.
    template <class T>
    std::exception_ptr run(toolkit::Task<T> task) {
        // A call that still hangs has no error and would look like a success, so done is checked
        // before the error is handed on.
        const auto outcome = testenv::runOnCloud(std::move(task));
        EXPECT_TRUE(outcome->done);
        return outcome->error;
    }

    // Copies the HttpError out of the stored exception so that a test can read its fields. An
    // empty pointer means that the call succeeded and ends in the throw below; an exception of
    // another type passes through unchanged. Either way the test fails.
    static HttpError httpErrorOf(const std::exception_ptr& error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const HttpError& failure) {
            return failure;
        }
        throw std::runtime_error("the call did not fail with an HttpError");
    }

    testenv::CloudEnv cloud;
    HostileServer other;
    QTemporaryDir dir;
};

// Each kind of cloud call, sent to `path` on the cloud API host.
struct CallKind {
    const char* name;
    const char* path;  // the route the cloud answers
    std::function<toolkit::Task<void>(const std::string& cloudBase, const QString& saveTo)> call;
};

// The arguments are taken by value because a coroutine keeps its own copies, while references
// could dangle once the caller's temporaries are gone. The unused ones are there so that the four
// functions fit the signature in CallKind.
toolkit::Task<void> apiGet(std::string base, QString) {
    pelk::RequestArgs args;
    // options is empty by default and needs a value before its headers can be set.
    args.options = pelk::CallOptions{};
    args.options->headers = {{"Authorization", "Bearer secret"}};
    co_await pelk::service().request(base + "/api", std::move(args));
}

toolkit::Task<void> fileInfo(std::string, QString) {
    co_await pelk::getFileInfo("f1");
}

toolkit::Task<void> imageDownload(std::string base, QString saveTo) {
    pelk::CallOptions options;
    options.headers = pelk::service().getCloudDriveHeaders();
    co_await pelk::service().download(base + "/img.png", saveTo, options);
}

toolkit::Task<void> noteGet(std::string, QString) {
    co_await pelk::service().noteRequest("/note");
}

// A path must match what its function really requests, since the tests plant their redirects and
// replies by this path.
const CallKind kCalls[] = {
    {"API GET", "/api", apiGet},
    {"file information", "/1/clouddrive/file/info", fileInfo},
    {"image download", "/img.png", imageDownload},
    {"note request", "/note", noteGet},
};

TEST_F(HostileServerTest, LoginCredentialsNeverFollowARedirectToAnotherHost) {
    other.answer = [](const HostileServer::Request&) {
        HostileServer::Answer answer;
        // The stated length of 2 matches the body "{}", so the client knows when the reply is
        // complete.
        answer.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n";
        answer.body = "{}";
        return answer;
    };
    for (const auto& kind : kCalls) {
        SCOPED_TRACE(kind.name);
        cloud.server.script("GET", kind.path,
                            HttpAnswer::json("{}", 302).withHeader("Location", other.url("/x")));
        // The count before the call proves that this kind did follow the redirect. Without it,
        // back() could return the previous kind's request, and the missing cookie would prove
        // nothing.
        const auto before = other.requests().size();
        run(kind.call(cloud.server.baseUrl(), dir.filePath("img.png")));
        ASSERT_GT(other.requests().size(), before);
        const auto& seen = other.requests().back();
        EXPECT_FALSE(seen.has("cookie"));
        EXPECT_FALSE(seen.has("authorization"));
    }
    // The note request is the last entry in kCalls, so this looks at its redirected hop: the
    // credentials are gone while the referer is still sent.
    EXPECT_EQ(other.requests().back().headers.at("referer").front(), pelk::Config::pelkUrl());
}

TEST_F(HostileServerTest, WithoutARedirectOrWithinTheCloudTheCookiesStillGo) {
    for (const auto& kind : kCalls) {
        SCOPED_TRACE(kind.name);
        cloud.server.route("GET", kind.path, [](const auto&) { return HttpAnswer::json("{}"); });
        run(kind.call(cloud.server.baseUrl(), dir.filePath("img.png")));
        // Counterpart of the redirect test: it shows that these calls do carry the cookie, so its
        // absence there is due to the change of host.
        EXPECT_NE(cloud.server.requests().back().header("cookie").find("__pus=p1"), std::string::npos);
    }
    // A hop that stays on the cloud's host keeps them, and the final address is the reply's.
    cloud.server.script(
        "GET", "/api",
        HttpAnswer::json("{}", 302).withHeader("Location", "/moved").withHeader("Set-Cookie", "hop=1"));
    cloud.server.route("GET", "/moved", [](const auto&) { return HttpAnswer::json(R"({"k":1})"); });
    const auto outcome = testenv::runOnCloud(pelk::service().request("/api"));
    ASSERT_TRUE(outcome->succeeded());
    EXPECT_EQ(outcome->value->realUri.path(), "/moved");
    EXPECT_EQ(outcome->value->data, (toolkit::Json{{"k", 1}}));
    EXPECT_NE(cloud.server.requests().back().header("cookie").find("__uid=u1"), std::string::npos);
    // The redirect's own cookie is kept for its host.
    bool kept = false;
    for (const auto& cookie : pelk::service().cookieJar().cookiesForUrl(
             QUrl(QString::fromStdString(cloud.server.baseUrl() + "/"))))
        kept = kept || cookie.name() == "hop";
    EXPECT_TRUE(kept);
}

TEST_F(HostileServerTest, ARedirectLoopEndsAfterTheHopLimitWithoutRetrying) {
    // Each request is answered with one more redirect, so the chain has no end of its own.
    other.answer = [this](const HostileServer::Request&) {
        return HostileServer::redirect(other.url("/again"));
    };
    const auto error = httpErrorOf(run(pelk::service().request(other.url("/start"))));
    EXPECT_TRUE(error.formatCause);
    // The first request plus the hops followed: a limit of 5 would give 6. A retry would start the
    // chain again and push the count higher.
    EXPECT_EQ(other.requests().size(), static_cast<std::size_t>(pelk::kMaxRedirects + 1));
}

TEST_F(HostileServerTest, AddressesThatAreNotHttpAreNeverFetched) {
    // The file really exists and can be read, so a fetch that went through would leave a copy
    // behind and fail the check below.
    QFile local(dir.filePath("secret.txt"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("local secret");
    local.close();
    const auto fileUrl = QUrl::fromLocalFile(local.fileName()).toString().toStdString();
    const std::string addresses[] = {fileUrl, "data:text/plain,hello", "qrc:/x"};
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        const auto copy = dir.filePath("copy");
        EXPECT_TRUE(httpErrorOf(run(pelk::service().download(address, copy, {}))).formatCause);
        EXPECT_FALSE(QFile::exists(copy));
    }
    // Nor through a redirect.
    other.answer = [&](const HostileServer::Request&) { return HostileServer::redirect(fileUrl); };
    EXPECT_TRUE(httpErrorOf(run(pelk::service().request(other.url("/r")))).formatCause);
    // Just the request for /r arrived: the call ended at the redirect to the file address and was
    // not tried again.
    EXPECT_EQ(other.requests().size(), 1u);
}

// A reply made here instead of on the wire: a redirect to `location`.
class CannedRedirect : public QNetworkReply {
public:
    // Status and headers are set before a signal goes out, so a listener can read them as soon as
    // it hears of the reply.
    CannedRedirect(const QNetworkRequest& request, const std::string& location, QObject* parent)
        : QNetworkReply(parent) {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 302);
        setRawHeader("Location", QByteArray::fromStdString(location));
        setRawHeader("Content-Length", "0");
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // The signals are queued because the caller can connect to them only after it has been
        // given the reply. Emitted straight from the constructor, they would be lost.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT metaDataChanged();
                setFinished(true);
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    // Returning -1 tells QIODevice that there is nothing to read, which fits the Content-Length of
    // 0.
    qint64 readData(char*, qint64) override { return -1; }
};

// Plays an https host without TLS: every https request is answered here with a redirect
// to `location`; plain http goes to the wire.
class HttpsHostRedirecting : public QNetworkAccessManager {
public:
    // The redirect target is read at the moment a request is made, so a test sets it before the
    // call.
    std::string location;
    std::vector<QNetworkRequest> httpsSeen;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        // QUrl keeps the scheme in lower case, so one comparison covers other spellings too.
        if (request.url().scheme() != "https") return QNetworkAccessManager::createRequest(op, request, data);
        httpsSeen.push_back(request);
        // The manager becomes the parent and deletes the reply at the latest when it is destroyed
        // itself.
        return new CannedRedirect(request, location, this);
    }
};

TEST_F(HostileServerTest, AnHttpsAddressNeverRedirectsToPlainHttp) {
    HttpsHostRedirecting access;
    // The targets reuse the port on which `other` listens, so a redirect followed to it would show
    // up among its requests.
    const auto plain = QUrl(QString::fromStdString(other.url("/x")));
    // The same host over plain http, another host, and the scheme in capitals.
    const std::string targets[] = {other.url("/x"), "http://localhost:" + std::to_string(plain.port()) + "/x",
                                   "HTTP://127.0.0.2:" + std::to_string(plain.port()) + "/x"};
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        access.location = target;
        access.httpsSeen.clear();
        pelk::RequestOptions request;
        request.path = "https://127.0.0.2:" + std::to_string(plain.port()) + "/start";
        request.headers = {{"cookie", "__pus=p1"}, {"Authorization", "Bearer secret"}};
        // sendOnce takes the access manager as an argument, which lets the pretended https host
        // stand in without going through the service.
        const auto error = httpErrorOf(run(pelk::sendOnce(access, request, {})));
        EXPECT_TRUE(error.formatCause);
        // The https host did get its one request, with the cookie, so the refusal came at the
        // redirect and not earlier.
        ASSERT_EQ(access.httpsSeen.size(), 1u);
        EXPECT_EQ(access.httpsSeen[0].rawHeader("cookie"), "__pus=p1");
    }
    // Nothing went out in the clear: not the cookie, not any request at all.
    EXPECT_TRUE(other.requests().empty());
    // A redirect between plain http addresses is followed.
    other.answer = [&](const HostileServer::Request& seen) {
        return seen.path == "/start" ? HostileServer::redirect(other.url("/x")) : HostileServer::Answer{};
    };
    pelk::RequestOptions request;
    request.path = other.url("/start");
    EXPECT_FALSE(run(pelk::sendOnce(access, request, {})));
    // The list was still empty before this call, so the two entries are /start and the /x it
    // redirects to.
    EXPECT_EQ(other.requests().size(), 2u);
}

TEST_F(HostileServerTest, HeaderValuesWithLineBreaksFromOutsideAreLeftOut) {
    cloud.server.route("GET", "/q", [](const auto&) { return HttpAnswer::json("{}"); });
    // The last value contains a null byte and needs its length spelled out: 8 characters, the null
    // and 15 more make 24. Built from the bare literal, it would end at the null and inject
    // nothing.
    const std::string injected[] = {"pelk/1.0\r\nX-Injected: yes", "pelk/1.0\nCookie: evil=1",
                                    std::string("pelk/1.0\0X-Injected: yes", 24)};
    for (const auto& agent : injected) {
        cloud.shell->args = {{"userAgent", agent}};
        // An empty error means success: the request still goes out, just without the bad header.
        ASSERT_FALSE(run(pelk::service().request("/q")));
        const auto& seen = cloud.server.requests().back();
        EXPECT_EQ(seen.headers.count("x-injected"), 0u);
        // The value is dropped as a whole and not cut at the line break, so even its harmless
        // beginning must not appear.
        EXPECT_EQ(seen.header("user-agent").find("pelk/1.0"), std::string::npos);
        EXPECT_EQ(seen.header("cookie").find("evil"), std::string::npos);
        for (const auto& [name, value] : pelk::service().getCloudDriveHeaders())
            EXPECT_FALSE(pelk::headerNameEquals(name, "User-Agent"));
    }
    // A note request's cookie text from the shell likewise.
    cloud.shell->args.clear();
    cloud.shell->cookieText = "a=1\r\nX-Injected: yes";
    cloud.server.route("GET", "/note", [](const auto&) { return HttpAnswer::json("{}"); });
    ASSERT_FALSE(run(pelk::service().noteRequest("/note")));
    EXPECT_EQ(cloud.server.requests().back().headers.count("x-injected"), 0u);
}

// Counts the attempts that enter the chain.
class AttemptCounter : public pelk::Interceptor {
public:
    // The counter belongs to the caller, and just a pointer to it is kept here, so it has to
    // outlive the requests that pass through.
    explicit AttemptCounter(std::size_t* count) : m_count(count) {}
    toolkit::Task<void> onRequest(pelk::RequestOptions&) override {
        // Counted on entry, before the request reaches a server, and again for a retry. The body
        // test compares this number with what its server has received.
        ++*m_count;
        co_return;
    }

private:
    std::size_t* m_count;
};

// Moves the fake clock to the next timer of any kind, request time-outs included.
void advanceToSoonestTimer() {
    // -1 means that no timer has been found yet; if it stays so, the clock is not moved.
    std::int64_t soonest = -1;
    for (const auto& origin : testenv::clock().pendingTimerOrigins()) {
        // The delay is read from the timer's description: 7 is the length of "due in ", so a text
        // ending in "due in 1500" gives 1500. rfind takes the last such phrase, in case the part
        // before it holds one as well.
        const auto due = std::stoll(origin.substr(origin.rfind("due in ") + 7));
        if (soonest < 0 || due < soonest) soonest = due;
    }
    if (soonest >= 0) testenv::clock().advance(std::max<std::int64_t>(soonest, 0));
}

// Lets real events run for a moment (the loopback's bytes); the call may well go on.
void letSocketsTalk(const std::function<bool()>& done) {
    try {
        // A wait that runs out is reported by an exception, which is the normal case here and not
        // a failure.
        testenv::detail::settleOnRealEvents(done, 20);
    } catch (const std::runtime_error&) {
        // Not done yet: the caller moves the clock.
    }
}

// How a hostile reply ends: the error kind, whether it is retried, within which fake time.
struct BodyCase {
    const char* name;
    HostileServer::Body mode;
    QByteArray head;
    HttpErrorType type;
    // Decides between four attempts and one, and also which formatCause is expected.
    bool retried;
};

// Promises 100000 bytes, so a client that gets fewer keeps waiting until a time-out ends the
// attempt.
const QByteArray kJsonHead =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n";
// Gives no length, so the client cannot refuse the body beforehand and has to count the bytes as
// they arrive.
const QByteArray kChunkedHead =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: identity\r\n\r\n";

TEST_F(HostileServerTest, DrippingStallingAndEndlessRepliesEndWithinTheirLimits) {
    const BodyCase cases[] = {
        {"drip", HostileServer::Body::drip, kJsonHead, HttpErrorType::receiveTimeout, true},
        {"stall", HostileServer::Body::stall, kJsonHead, HttpErrorType::receiveTimeout, true},
        {"endless", HostileServer::Body::endless, kChunkedHead, HttpErrorType::unknown, false},
        {"50 MB told", HostileServer::Body::endless,
         "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 52428800\r\n\r\n",
         HttpErrorType::unknown, false},
    };
    std::size_t attempts = 0;
    // One interceptor serves all four cases, which is why attempts is set back to 0 before each
    // call.
    pelk::service().addInterceptor(std::make_unique<AttemptCounter>(&attempts));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server;
        server.answer = [&](const HostileServer::Request&) {
            HostileServer::Answer answer;
            answer.head = c.head;
            answer.body.clear();
            answer.mode = c.mode;
            return answer;
        };
        attempts = 0;
        const auto start = toolkit::Clock::nowMs();
        // The call is just started and observed here; the loop below drives both the sockets and
        // the clock.
        auto outcome = probe::observe(pelk::service().request(server.url("/play")));
        // Real events carry the bytes; the clock jumps to whatever waits next, time-outs too,
        // but only once the server has each attempt and has been quiet for a while, so that
        // bytes on their way are read first even on a loaded machine.
        int quiet = 0;
        while (!outcome->done) {
            const auto sent = server.bytesSent();
            const auto asked = server.requests().size();
            letSocketsTalk([&] { return outcome->done; });
            const bool still = sent == server.bytesSent() && asked == server.requests().size();
            // A round is quiet when neither bytes nor requests moved in it, and activity sets the
            // count back to 0. If a second attempt has entered the chain while the server has seen
            // one request, 1 >= 2 is false and the clock stays put until the request arrives.
            // Moving it sooner could time out an attempt that was still on its way.
            quiet = still && server.requests().size() >= attempts ? quiet + 1 : 0;
            if (!outcome->done && quiet >= 3) {
                advanceToSoonestTimer();
                quiet = 0;
            }
        }
        const auto error = httpErrorOf(outcome->error);
        EXPECT_EQ(error.type, c.type);
        EXPECT_EQ(error.formatCause, !c.retried);
        // Four is the first attempt plus three retries. Their waits of 1, 2 and 3 s make up the
        // 6000 ms in the time limit below, and the further 1000 ms are slack.
        const auto expected = c.retried ? 4u : 1u;
        EXPECT_EQ(attempts, expected);
        EXPECT_EQ(server.requests().size(), expected);
        // Each attempt within its deadline, plus the retries' waits of 1, 2 and 3 s.
        EXPECT_LE(toolkit::Clock::nowMs() - start, expected * (pelk::RequestService::kConnectTimeoutMs +
                                                               pelk::RequestService::kReceiveTimeoutMs) +
                                                       6000 + 1000);
        // The bound is 16777216 bytes, well under the 52428800 announced in the last case, so the
        // client must have stopped taking data long before the promised end.
        EXPECT_LT(server.bytesSent(), 16 * 1024 * 1024);
    }
}

TEST_F(HostileServerTest, ADownloadLargerThanAnApiReplyStreamsIntoItsFile) {
    // These 6291456 bytes must arrive in full: the size limit that ends an oversized API reply
    // must not apply to a download into a file.
    const QByteArray body(6 * 1024 * 1024, 'v');
    other.answer = [&](const HostileServer::Request&) {
        HostileServer::Answer answer;
        answer.head = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        answer.body = body;
        return answer;
    };
    const auto path = dir.filePath("big.bin");
    ASSERT_FALSE(run(pelk::service().download(other.url("/big.bin"), path, {})));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), body.size());
}

}  // namespace
