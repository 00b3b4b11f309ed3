#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <string>
#include <vector>

#include "tests/e2e/processes.h"

using e2e::Json;

namespace {

bool isExit(const Json& e) {
    return e.value("kind", "") == "exit";
}

// The stand-in cloud for the cases that play a cloud file.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        const QString origin = e2e::startCloud(m_cloud, {"--media=" + m_media.path()});
        ASSERT_FALSE(origin.isEmpty()) << "the stand-in cloud did not start";
        m_environment = e2e::childEnvironment();
        m_environment.insert("PELK_DAILY_CLOUD_HOST", origin);
        m_environment.insert("PELK_DAILY_WEB_HOST", origin);
    }
    void TearDown() override { e2e::stop(m_cloud); }

    QTemporaryDir m_media;
    QProcess m_cloud;
    QProcessEnvironment m_environment;
};

// The shell holds one request of the window's start-up or first seconds of playback and
// closes the window while it is held: the player ends at once, with success, whatever
// was waiting on the held answer.
TEST_F(StartUp, TheShellClosesTheWindowWhileItHoldsEachStartUpRequest) {
    struct Case {
        const char* hold;
        bool cloud;
    };
    const std::vector<Case> cases = {
        {"fact.setup", false},          {"sys.cookies", false},     {"sys.getAppPath", false},
        {"account.getUserInfo", false}, {"fact.baseParams", false}, {"player.onPrepared", false},
        {"player.onStart", false},      {"sys.cookies", true},      {"sys.cookies#2", true},
        {"account.getUserInfo", true},  {"sys.getAppPath", true},   {"player.onPrepared", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hold) + (c.cloud ? " (cloud file)" : " (local file)"));
        QProcess shell;
        e2e::startShell(shell, c.cloud ? QString("drive_v4") : e2e::sampleClip(),
                        {"--env", "daily", "--hold", c.hold}, m_environment);
        e2e::ShellLog log(shell);
        ASSERT_TRUE(log.waitFor([](const Json& e) { return e.value("kind", "") == "held" || isExit(e); }));
        ASSERT_FALSE(isExit(log.entries().back())) << "the player ended before the request came";
        shell.write("window.close {}\n");
        QElapsedTimer sinceClose;
        sinceClose.start();
        const auto exit = log.waitForExit(10000);
        const qint64 took = sinceClose.elapsed();
        e2e::stop(shell);
        ASSERT_TRUE(exit) << "still running 10 s after the close";
        EXPECT_LT(took, 10000);
        EXPECT_EQ(exit->value("code", -1), 0);
        EXPECT_FALSE(exit->value("crashed", true));
    }
}

// Replies and launch arguments that leave a window that could never play: the player
// tells the shell, says why on stderr and ends with code 1, never lingering.
TEST_F(StartUp, EachFailureBeforePlaybackEndsThePlayerWithAReason) {
    struct Case {
        const char* name;
        QString target;
        QStringList options;
    };
    const std::vector<Case> cases = {
        {"app path of the wrong kind", e2e::sampleClip(), {"--reply", R"(sys.getAppPath={"path":5})"}},
        {"app path refused", e2e::sampleClip(), {"--fail", "sys.getAppPath=no"}},
        {"empty app path", e2e::sampleClip(), {"--reply", R"(sys.getAppPath={"path":""})"}},
        {"cookies refused", e2e::sampleClip(), {"--fail", "sys.cookies=no"}},
        {"cookies of the wrong kind", e2e::sampleClip(), {"--reply", R"(sys.cookies={"str":7})"}},
        {"cookie text with a line break",
         QString("drive_v4"),
         {"--reply", R"(sys.cookies={"str":"a=b\r\nc=d"})"}},
        {"a width that is no number", e2e::sampleClip(), {"--arg", "width=wide"}},
        {"an infinite screen", e2e::sampleClip(), {"--arg", "screenH=inf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess shell;
        e2e::startShell(shell, c.target, QStringList{"--env", "daily"} + c.options, m_environment,
                        QProcess::SeparateChannels);
        e2e::ShellLog log(shell);
        const auto exit = log.waitForExit(20000);
        e2e::stop(shell);
        const std::string stderrText = shell.readAllStandardError().toStdString();
        ASSERT_TRUE(exit) << "the player lingered";
        EXPECT_EQ(exit->value("code", -1), 1);
        EXPECT_FALSE(exit->value("crashed", true));
        EXPECT_NE(stderrText.find("pelk_player: cannot start: "), std::string::npos) << stderrText;
        EXPECT_GE(log.indexOf("request", "sys.ulog"), 0);
    }
}

// The test is the shell: it takes the player's connection and goes away before the
// window is up. Nothing could ever complete the start-up: the player ends.
TEST(StartUpWithoutShell, LosingTheShellBeforeTheWindowIsUpEndsThePlayer) {
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(server.listen("pelk-e2e-" + QUuid::createUuid().toString(QUuid::Id128)));
    QProcess player;
    player.setProcessEnvironment(e2e::childEnvironment());
    player.start(PELK_PLAYER_PATH, e2e::sampleClipPlayerArguments(server.fullServerName()));
    ASSERT_TRUE(player.waitForStarted(e2e::kProcessTimeoutMs));
    ASSERT_TRUE(server.waitForNewConnection(e2e::kProcessTimeoutMs)) << "the player did not connect";
    QLocalSocket* window = server.nextPendingConnection();
    // Its first frame, then nothing answered: the shell goes.
    ASSERT_TRUE(window->waitForReadyRead(e2e::kProcessTimeoutMs));
    window->disconnectFromServer();
    const bool ended = player.waitForFinished(10000);
    e2e::stop(player);
    ASSERT_TRUE(ended) << "the window stayed without its shell";
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 1);
    const std::string stderrText = player.readAllStandardError().toStdString();
    EXPECT_NE(stderrText.find("pelk_player: cannot start: the shell went away"), std::string::npos)
        << stderrText;
}

}  // namespace
