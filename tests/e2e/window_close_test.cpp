/*
 * Runs the player under a shell process that sends it one close request, then judges the run from
 * the log the shell kept. The log has to show the request going out, the player's exit, the close
 * broadcast and the reply. The shell is stopped before the first assertion, so a failed check does
 * not skip the cleanup.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>

#include "tests/e2e/processes.h"

using e2e::Json;

namespace {

// The shell's close request ends the player on its own, announced and with success.
TEST(WindowClose, TheShellsCloseEndsThePlayerWithSuccess) {
    QProcess shell;
    e2e::startShell(shell, e2e::sampleClip(), {"--send", "window.close {}"});
    e2e::ShellLog log(shell);
    const bool sent = log.waitFor([](const Json& e) {
        return e.value("kind", "") == "sent_request" && e.value("event", "") == "window.close";
    });
    QElapsedTimer sinceRequest;
    sinceRequest.start();
    Json exit;
    // Without a sent request the exit wait is skipped, so that failure is reported without ten
    // more seconds of waiting.
    const bool ended = sent && log.waitFor(
                                   [&exit](const Json& e) {
                                       if (e.value("kind", "") != "exit") return false;
                                       exit = e;
                                       return true;
                                   },
                                   10000);
    const qint64 took = sinceRequest.elapsed();
    e2e::stop(shell);
    ASSERT_TRUE(sent) << "the window never came up to take the request";
    ASSERT_TRUE(ended) << "the player was still running 10 s after the close request";
    EXPECT_LT(took, 10000);
    // The defaults -1 and true make an exit entry that lacks these fields fail.
    EXPECT_EQ(exit.value("code", -1), 0);
    EXPECT_FALSE(exit.value("crashed", true));
    EXPECT_GE(log.indexOf("broadcast", "ON_FLUTTER_WINDOW_VIDEO_CLOSE"), 0);
    // Answered before the process went.
    const auto& entries = log.entries();
    const auto reply = std::find_if(entries.begin(), entries.end(), [](const Json& e) {
        return e.value("kind", "") == "reply" && e.value("id", "") == "shell-1";
    });
    ASSERT_NE(reply, entries.end());
    // Comparing the dumped text also pins the field order and the explicit null.
    EXPECT_EQ(reply->dump(), R"({"kind":"reply","id":"shell-1","data":null})");
}

}  // namespace
