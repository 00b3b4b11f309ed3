#include <gtest/gtest.h>

#include <QProcess>

#include "tests/e2e/processes.h"

using e2e::Json;

namespace {

// The stand-in cloud in its own process, ended with the test.
class CloudProcess {
public:
    ~CloudProcess() { e2e::stop(m_process); }

    QString start() { return e2e::startCloud(m_process, {QString("--media=") + FAKE_CLOUD_MEDIA}); }

private:
    QProcess m_process;
};

// The audio window in the shell's simple mode forwards the player's progress, so the
// shell's log shows the file really playing through the libmpv engine.
TEST(AudioWindowProcess, ACloudAudioFilePlaysThroughTheRealEngine) {
    CloudProcess cloud;
    const QString base = cloud.start();
    ASSERT_FALSE(base.isEmpty()) << "the stand-in cloud did not start";

    auto environment = e2e::childEnvironment();
    for (const char* key : {"PELK_DAILY_CLOUD_HOST", "PELK_DAILY_NOTE_HOST", "PELK_DAILY_WEB_HOST"})
        environment.insert(key, base);
    // No sound device here: the engine plays into a null output.
    environment.insert("PELK_MPV_HEADLESS", "1");
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shell.start(PELK_SHELL_PATH, {"play", "album_c", "--player", PELK_PLAYER_PATH, "--audio", "--audio-mode",
                                  "simple", "--env", "daily", "--engine", "mpv",
                                  // The shell's cookie text joins its pairs with a bare ";".
                                  "--reply", R"(sys.cookies={"str":"__pus=e2e-session;__uid=100000001"})"});
    ASSERT_TRUE(shell.waitForStarted(e2e::kProcessTimeoutMs)) << shell.errorString().toStdString();

    e2e::ShellLog log(shell);
    Json progress;
    const bool played = log.waitFor([&progress](const Json& e) {
        if (e.value("kind", "") != "request" || e.value("event", "") != "player.onProgressUpdate")
            return false;
        const auto& data = e.at("data");
        if (data.value("position", std::int64_t{0}) < 1000) return false;
        progress = data;
        return true;
    });
    e2e::stop(shell);
    ASSERT_TRUE(played) << "no progress past one second; the log held " << log.entries().size() << " lines";
    EXPECT_EQ(progress["type"], "audio");
    EXPECT_EQ(progress["fid"], "album_c");
    EXPECT_GE(progress["duration"].get<std::int64_t>(), 3900);
    EXPECT_GE(log.indexOf("request", "player.onPrepared"), 0);
}

}  // namespace
