#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "fake_cloud/fake_cloud_server.h"
#include "pelk_video_paly/apis/shell_values.h"
#include "tests/support/probe.h"
#include "tests/support/wait_for.h"

namespace testenv {

// The shell's side as a test sets it.
class FakeShellValues : public pelk::ShellValues {
public:
    std::map<std::string, std::string> args;
    std::string cookieText;
    std::map<std::string, bool> remoteBools;
    std::map<std::string, std::string> remoteTexts;

    std::optional<std::string> launchArg(const std::string& key) const override;
    std::string cookies() const override { return cookieText; }
    std::optional<bool> remoteBool(const std::string& key) const override;
    std::optional<std::string> remoteText(const std::string& key) const override;
};

// A fake cloud on 127.0.0.1 with the test environment's addresses pointed at it, and
// the shell's values under the test's control.
class CloudEnv {
public:
    CloudEnv();
    ~CloudEnv();
    CloudEnv(const CloudEnv&) = delete;
    CloudEnv& operator=(const CloudEnv&) = delete;

    // The shipped fixtures with their clips (generated on first use), as the demo has them.
    void installFixtures();
    // From now on every `method path` request gets `answer`; with none, its connection is
    // closed unanswered (a table's case without a reply).
    void answerOrDrop(const std::string& method, const std::string& path,
                      const std::optional<fake_cloud::HttpAnswer>& answer);

    fake_cloud::FakeCloudServer server;
    std::shared_ptr<FakeShellValues> shell = std::make_shared<FakeShellValues>();
};

// A free loopback port with nothing listening on it.
quint16 closedPort();

// Whether the task waits on the fake clock for something other than a request's own
// time-out (a retry wait, a poll interval, a scripted server delay).
bool waitingOnClock();

// Runs a task that talks to the fake cloud: real events carry the sockets, and each
// time the task is left waiting on the fake clock, the clock jumps to that deadline.
template <class T>
std::shared_ptr<probe::Outcome<T>> runOnCloud(toolkit::Task<T> task, std::function<bool()> pauseWhen = {});

void advanceToNextWait();

// Whether a request is still on its way: its time-out waits on the fake clock.
bool requestOnItsWay();
// Handles real events until no request is on its way, so its answer lands before a
// case checks or ends.
void settleCloudRequests();

// How far the fake clock may move without ending a request still on its way: on a
// loaded machine a loopback reply can take longer than the clock's jumps add up to.
std::int64_t clockRoomBeforeRequestTimeout();
// As advanceToNextWait, stopping short of any request's time-out: for loops that
// keep handling real events, where the reply will still come.
void advanceToNextWaitBeforeRequestTimeouts();

// Goes on with a task that runOnCloud paused, until it ends or `pauseWhen` holds.
template <class T>
void continueOnCloud(const std::shared_ptr<probe::Outcome<T>>& outcome,
                     const std::function<bool()>& pauseWhen = {});

template <class T>
void continueOnCloud(const std::shared_ptr<probe::Outcome<T>>& outcome,
                     const std::function<bool()>& pauseWhen) {
    while (!outcome->done) {
        detail::settleOnRealEvents(
            [&] { return outcome->done || waitingOnClock() || (pauseWhen && pauseWhen()); }, 10000);
        if (outcome->done || (pauseWhen && pauseWhen())) break;
        advanceToNextWait();
    }
}

template <class T>
std::shared_ptr<probe::Outcome<T>> runOnCloud(toolkit::Task<T> task, std::function<bool()> pauseWhen) {
    auto outcome = probe::observe(std::move(task));
    continueOnCloud(outcome, pauseWhen);
    return outcome;
}

}  // namespace testenv
