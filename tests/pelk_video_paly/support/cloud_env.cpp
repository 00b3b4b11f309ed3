/*
 * Connects tests to a local fake cloud while time is taken from a fake clock. CloudEnv starts the
 * server, points the environment variables and the shell values at the test's own, and takes them
 * back when it ends. The other helpers sort the clock's pending timers into request time-outs and
 * all other waits, so a test can jump to the next wait without mistaking a time-out for one.
 */
#include "tests/pelk_video_paly/support/cloud_env.h"

#include <QTcpServer>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "fake_cloud/cloud_routes.h"
#include "fake_cloud/fixture_media.h"
#include "pelk_video_paly/config/config.h"
#include "tests/support/test_env.h"

namespace testenv {

namespace {

constexpr const char* kEnvKeys[] = {"PELK_DAILY_CLOUD_HOST", "PELK_DAILY_NOTE_HOST", "PELK_DAILY_WEB_HOST",
                                    "PELK_DAILY_NOTE_WEB_HOST"};

// A time-out is recognised by the source name within the timer's origin text. If that name
// changed, time-outs would count as ordinary waits and the clock would jump to them.
bool isRequestTimeout(const std::string& origin) {
    return origin.find("http_transport") != std::string::npos;
}

std::int64_t dueIn(const std::string& origin) {
    // The 7 is the length of "due in ", so parsing starts at the number and stops after its last
    // digit: "due in 250 ms" gives 250.
    return std::stoll(origin.substr(origin.rfind("due in ") + 7));
}

// Pending fake-clock waits, as (due in ms, origin), leaving out request time-outs.
std::vector<std::pair<std::int64_t, std::string>> clockWaits() {
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (const auto& origin : clock().pendingTimerOrigins())
        if (!isRequestTimeout(origin)) out.emplace_back(dueIn(origin), origin);
    return out;
}

std::int64_t soonestWait() {
    // The largest value stands for "no wait pending", and callers compare against it before moving
    // the clock.
    std::int64_t soonest = std::numeric_limits<std::int64_t>::max();
    for (const auto& [due, origin] : clockWaits()) soonest = std::min(soonest, due);
    return soonest;
}

}  // namespace

std::optional<std::string> FakeShellValues::launchArg(const std::string& key) const {
    auto it = args.find(key);
    // A key the test has not set gives no value, which differs from a key set to an empty text.
    return it == args.end() ? std::nullopt : std::optional(it->second);
}

bool requestOnItsWay() {
    const auto origins = clock().pendingTimerOrigins();
    return std::any_of(origins.begin(), origins.end(), isRequestTimeout);
}

void settleCloudRequests() {
    detail::settleOnRealEvents([] { return !requestOnItsWay(); }, 10000);
}

std::optional<bool> FakeShellValues::remoteBool(const std::string& key) const {
    auto it = remoteBools.find(key);
    return it == remoteBools.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::string> FakeShellValues::remoteText(const std::string& key) const {
    auto it = remoteTexts.find(key);
    return it == remoteTexts.end() ? std::nullopt : std::optional(it->second);
}

CloudEnv::CloudEnv() {
    // The server must listen before baseUrl() is read below. If it cannot, the exception leaves
    // before any global setting has been changed.
    if (!server.listen()) throw std::runtime_error("fake cloud cannot listen");
    for (const auto* key : kEnvKeys) ::setenv(key, server.baseUrl().c_str(), 1);
    pelk::Config::setEnv("daily");
    pelk::setShellValues(shell);
}

CloudEnv::~CloudEnv() {
    pelk::setShellValues(nullptr);
    pelk::Config::setEnv(std::nullopt);
    for (const auto* key : kEnvKeys) ::unsetenv(key);
}

void CloudEnv::installFixtures() {
    if (!fake_cloud::ensureFixtureMedia(FAKE_CLOUD_MEDIA))
        throw std::runtime_error("cannot generate the clips");
    fake_cloud::installCloudRoutes(server, FAKE_CLOUD_FIXTURES, FAKE_CLOUD_MEDIA);
}

void CloudEnv::answerOrDrop(const std::string& method, const std::string& path,
                            const std::optional<fake_cloud::HttpAnswer>& answer) {
    fake_cloud::HttpAnswer given;
    if (answer) {
        given = *answer;
    } else {
        given.drop = true;
    }
    // The handler holds its own copy of the answer, since it runs long after the caller's argument
    // may be gone.
    server.route(method, path, [given](const fake_cloud::HttpRequest&) { return given; });
}

quint16 closedPort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free one, which has to be read before the socket closes.
    probe.listen(QHostAddress::LocalHost, 0);
    const auto port = probe.serverPort();
    probe.close();
    return port;
}

bool waitingOnClock() {
    return !clockWaits().empty();
}

std::int64_t clockRoomBeforeRequestTimeout() {
    std::int64_t room = std::numeric_limits<std::int64_t>::max();
    // Stops one millisecond short: a time-out due in 5000 leaves room for 4999. An overdue one
    // gives 0, never a negative step.
    for (const auto& origin : clock().pendingTimerOrigins())
        if (isRequestTimeout(origin)) room = std::min(room, dueIn(origin) - 1);
    return std::max<std::int64_t>(room, 0);
}

void advanceToNextWait() {
    const auto soonest = soonestWait();
    if (soonest != std::numeric_limits<std::int64_t>::max())
        clock().advance(std::max<std::int64_t>(soonest, 0));
}

void advanceToNextWaitBeforeRequestTimeouts() {
    const auto soonest = soonestWait();
    // With a time-out due in 5000, a wait of 300 moves the clock by 300, but a wait of 8000 only
    // by 4999.
    if (soonest != std::numeric_limits<std::int64_t>::max())
        clock().advance(std::clamp<std::int64_t>(soonest, 0, clockRoomBeforeRequestTimeout()));
}

}  // namespace testenv
