#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "tests/e2e/processes.h"

using e2e::Json;

namespace {

bool isPlaySuccess(const Json& entry) {
    return entry.value("kind", "") == "request" && entry.value("event", "") == "fact.event" &&
           entry["data"].value("arg1", "") == "play_success";
}

// The login cookies and 40,000 more: about 350 KB of cookie text.
std::string floodOfCookies() {
    std::string text = "__pus=p1;__kp=k1;__uid=u1";
    for (int i = 0; i < 40000; ++i) text += ";c" + std::to_string(i) + "=v";
    return text;
}

// The longest wait the UI thread may have. An unoptimised (debug or sanitizer) player
// spends that long on plain work with a text this size (its JSON frame alone, read on
// the UI thread, takes tens of milliseconds there): it gets a wider bound, which a jar
// that stores or looks up in quadratic time (seconds here) still overruns.
// Under AddressSanitizer every allocation is checked as well, several times slower again.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kMaxStallMs = 3000;
#elif defined(NDEBUG)
constexpr int kMaxStallMs = 50;
#else
constexpr int kMaxStallMs = 400;
#endif

// The stall lines the player wrote on stderr (PELK_UI_STALL_LOG_MS), longer than `overMs`.
std::vector<std::string> stallLines(const QByteArray& stderrText, int overMs) {
    static const QByteArray marker = "UI thread stalled ";
    std::vector<std::string> out;
    for (const auto& line : stderrText.split('\n')) {
        const auto at = line.indexOf(marker);
        if (at >= 0 && line.mid(at + marker.size()).split(' ').value(0).toInt() > overMs)
            out.push_back(line.toStdString());
    }
    return out;
}

// The shell answers the window's cookie requests with 40,000 cookies, hands the playing
// window them again, and switches: a 1 ms timer on the player's UI thread is
// never kept waiting more than 50 ms (in an optimised build), and the switch plays.
TEST(CookieFlood, FortyThousandShellCookiesKeepThePlayersUiThreadFree) {
    QTemporaryDir media;
    QProcess cloud;
    const QString origin = e2e::startCloud(cloud, {"--media=" + media.path()});
    ASSERT_FALSE(origin.isEmpty()) << "the stand-in cloud did not start";
    const std::string cookies = floodOfCookies();
    QTemporaryDir folder;
    const QString replies = folder.filePath("replies.json");
    {
        QFile file(replies);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(Json{{"sys.cookies", {{"str", cookies}}}}.dump()));
    }
    auto environment = e2e::childEnvironment();
    environment.insert("PELK_DAILY_CLOUD_HOST", origin);
    environment.insert("PELK_DAILY_WEB_HOST", origin);
    environment.insert("PELK_UI_STALL_LOG_MS", QString::number(std::min(kMaxStallMs, 50)));
    QProcess shell;
    // The simulated engine: what is measured is the window's own work, not the engine's start.
    e2e::startShell(shell, "drive_v4", {"--env", "daily", "--engine=sim", "--replies", replies}, environment,
                    QProcess::SeparateChannels);
    e2e::ShellLog log(shell);
    ASSERT_TRUE(log.waitFor(isPlaySuccess));
    ASSERT_TRUE(log.waitFor([](const Json& e) { return e.value("event", "") == "player.onPrepared"; }));
    // Start-up's own work is not what is measured.
    shell.readAllStandardError();

    const Json update{{"str", cookies}};
    shell.write("flutter.updateCookies " + QByteArray::fromStdString(update.dump()) + "\n");
    const Json change{{"playerId", "player-e2e"}, {"type", "cloud"},        {"subType", "video"},
                      {"from", "shell"},          {"source", "pelk_shell"}, {"fid", "drive_v1"},
                      {"t0", "1700000000000"},    {"playAuto", "true"},     {"position", "0"}};
    shell.write("window.videoChanged " + QByteArray::fromStdString(change.dump()) + "\n");
    ASSERT_TRUE(log.waitFor(isPlaySuccess)) << "the switch did not play";
    EXPECT_TRUE(log.waitFor([](const Json& e) { return e.value("event", "") == "player.onPrepared"; }));
    const auto stalls = stallLines(shell.readAllStandardError(), kMaxStallMs);
    EXPECT_TRUE(stalls.empty()) << stalls.size() << " stalls, the first: " << stalls.front();
    e2e::stop(shell);
    e2e::stop(cloud);
}

}  // namespace
