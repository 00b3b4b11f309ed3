#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/e2e/processes.h"

using e2e::Json;

// The shell told to stop by a signal, as Ctrl+C or kill would: the window closes as
// the shell's close request closes it, and the shell leaves nothing behind.
namespace {

// What the shell keeps in the temporary folder while it runs: its socket and its app
// data folder.
QStringList shellLeftovers(const QString& tmp) {
    return QDir(tmp).entryList({"pelk-shell-*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
}

bool isRequest(const Json& e, const char* event) {
    return e.value("kind", "") == "request" && e.value("event", "") == event;
}

TEST(ShellStop, ASignalWhilePlayingClosesTheWindowAndTheShellLeavesNothingBehind) {
    for (const int number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(number == SIGINT ? "SIGINT" : "SIGTERM");
        // Its own temporary folder, so that what it leaves there can be seen.
        QTemporaryDir tmp;
        auto environment = e2e::childEnvironment();
        environment.insert("TMPDIR", tmp.path());
        environment.insert("PELK_MPV_HEADLESS", "1");
        QProcess shell;
        e2e::startShell(shell, e2e::longClip(), {}, environment);
        e2e::ShellLog log(shell);
        const bool playing = log.waitFor([](const Json& e) { return isRequest(e, "player.onStart"); });
        const QStringList whilePlaying = shellLeftovers(tmp.path());

        ::kill(static_cast<pid_t>(shell.processId()), number);
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        const bool ended = shell.waitForFinished(10000);
        const qint64 took = sinceSignal.elapsed();
        e2e::stop(shell);
        Json exit;
        log.waitFor([&exit](const Json& e) {
            if (e.value("kind", "") != "exit") return false;
            exit = e;
            return true;
        });

        ASSERT_TRUE(playing) << "the clip never played";
        EXPECT_EQ(whilePlaying.size(), 2) << whilePlaying.join(' ').toStdString();
        ASSERT_TRUE(ended) << "the shell still ran 10 s after the signal";
        EXPECT_LT(took, 10000);
        EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(exit.value("crashed", true), false) << exit.dump();
        EXPECT_EQ(shell.exitCode(), exit.value("code", -1)) << "the player's exit code";
        EXPECT_EQ(shell.exitCode(), 0);
        EXPECT_GE(log.indexOf("sent_request", "window.close"), 0) << "closed as window.close closes it";
        EXPECT_GE(log.indexOf("broadcast", "ON_FLUTTER_WINDOW_VIDEO_CLOSE"), 0);
        EXPECT_EQ(shellLeftovers(tmp.path()), QStringList{});
    }
}

// Help and a wrong command line are answered without a display, before any window.
TEST(ShellStop, HelpAndArgumentErrorsNeedNoDisplay) {
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"play", "clip.mp4", "--help"}, 0, "--engine <name>"},
        {{"play", "clip.mp4", "--size", "wide"}, 2, "--size takes WxH"},
        {{"play"}, 2, "usage: pelk_shell play"},
        // No display left to open it on: said as plainly.
        {{"play", "clip.mp4"}, 2, "no display"},
    };
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        auto environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(variable);
        environment.insert("TMPDIR", tmp.path());
        QProcess shell;
        shell.setProcessEnvironment(environment);
        shell.start(PELK_SHELL_PATH, c.args);
        ASSERT_TRUE(shell.waitForFinished(e2e::kProcessTimeoutMs));
        const QString said = shell.readAllStandardOutput() + shell.readAllStandardError();
        const std::string args = c.args.join(' ').toStdString();
        EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit) << args;
        EXPECT_EQ(shell.exitCode(), c.code) << args << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(c.says)) << args << ": " << said.toStdString();
        EXPECT_EQ(shellLeftovers(tmp.path()), QStringList{}) << args;
    }
}

}  // namespace
