/*
 * Starts and stops the child processes of the end-to-end tests, makes their clips and reads their
 * output. A test builds an environment, optionally starts the cloud and points the hosts at it,
 * starts the shell, and then follows the shell's output through a ShellLog. The log keeps each
 * parsed line and a cursor: waits consume entries from the cursor onwards, while indexOf searches
 * the kept entries from the beginning.
 */
#include "tests/e2e/processes.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "shell/launch_args.h"
#include "toolkit/json/json_parse.h"

namespace e2e {

QProcessEnvironment childEnvironment(Display display) {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", display == Display::x11 ? "xcb" : "offscreen");
    return environment;
}

namespace {

// A clip made by ffmpeg from `inputs` in a folder of the test run, once per process.
QString generatedClip(const QString& name, const QStringList& inputs) {
    // Static, so all clips of this process share one folder, which is removed when the process
    // exits.
    static QTemporaryDir folder;
    const QString clip = folder.path() + "/" + name;
    if (QFileInfo::exists(clip)) return clip;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 QStringList{"-v", "error", "-y"} + inputs + QStringList{"-pix_fmt", "yuv420p", clip});
    if (!ffmpeg.waitForFinished(kProcessTimeoutMs) || ffmpeg.exitCode() != 0) {
        // A non-fatal failure: the test is marked as failed, but the path is still returned and
        // the caller goes on.
        ADD_FAILURE() << "ffmpeg could not make " << name.toStdString() << ": "
                      << ffmpeg.readAllStandardError().toStdString();
    }
    return clip;
}

}  // namespace

QString sampleClip() {
    return generatedClip("sample clip.mp4",
                         {"-f", "lavfi", "-i", "testsrc=duration=1:size=320x240:rate=25", "-f", "lavfi", "-i",
                          "sine=frequency=440:duration=1", "-shortest"});
}

QString silentClip() {
    return generatedClip("silent clip.mp4",
                         {"-f", "lavfi", "-i", "testsrc2=duration=3:size=1280x720:rate=25"});
}

QString longClip() {
    return generatedClip("long clip.mp4",
                         {"-f", "lavfi", "-i", "testsrc=duration=150:size=160x120:rate=5", "-g", "5"});
}

QString greenSquareClip() {
    return generatedClip(
        "green square.mp4",
        {"-f", "lavfi", "-i", "color=c=0x00ff00:size=240x240:rate=5:duration=150", "-g", "5"});
}

QString startCloud(QProcess& cloud, const QStringList& options) {
    // Only stderr is passed through; stdout stays readable here, because the port arrives on it.
    cloud.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cloud.start(FAKE_CLOUD_PATH, options);
    if (!cloud.waitForStarted(kProcessTimeoutMs)) return {};
    // One wait may bring just part of a line, so it repeats until a whole line is there or a wait
    // fails. The timeout applies to each wait, not to the loop.
    while (!cloud.canReadLine() && cloud.waitForReadyRead(kProcessTimeoutMs)) {
    }
    const QByteArray port = cloud.readLine().trimmed();
    return port.isEmpty() ? QString() : "http://127.0.0.1:" + QString::fromLatin1(port);
}

void useCloud(QProcessEnvironment& environment, const QString& base) {
    for (const char* key :
         {"PELK_DAILY_CLOUD_HOST", "PELK_DAILY_NOTE_HOST", "PELK_DAILY_WEB_HOST", "PELK_DAILY_NOTE_WEB_HOST"})
        environment.insert(key, base);
}

// The initialisers run in the order the members are declared: the cloud process already exists
// when startCloud uses it for the base address.
CloudOnX::CloudOnX(const QStringList& cloudOptions)
    : m_base(startCloud(m_cloud, QStringList{QString("--media=") + FAKE_CLOUD_MEDIA} + cloudOptions)),
      m_environment(childEnvironment(Display::x11)) {
    m_environment.insert("PELK_MPV_HEADLESS", "1");
    m_environment.insert("XDG_CONFIG_HOME", m_config.path());
    useCloud(m_environment, m_base);
}

CloudOnX::~CloudOnX() {
    stop(m_cloud);
}

bool ShellLog::waitFor(const std::function<bool(const Json&)>& match, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Takes in every complete line before any check, so the output of a shell that has already
        // ended is still examined. Lines that are not JSON are dropped.
        while (m_shell.canReadLine()) {
            const QByteArray line = m_shell.readLine().trimmed();
            if (auto entry = toolkit::tryParseJson(line.toStdString()))
                m_entries.push_back(std::move(*entry));
        }
        // Goes on where the last wait stopped. A match at entry 4 leaves the cursor at 5, so the
        // next wait cannot match that entry again.
        for (; m_checked < m_entries.size(); ++m_checked) {
            if (match(m_entries[m_checked])) {
                ++m_checked;
                return true;
            }
        }
        if (m_shell.state() == QProcess::NotRunning && m_shell.bytesAvailable() == 0) return false;
        if (deadline.hasExpired()) return false;
        m_shell.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
}

// Entries passed over on the way are consumed for later waits, but remain in entries().
Json ShellLog::next(const std::function<bool(const Json&)>& match, int timeoutMs) {
    Json found;
    waitFor(
        [&](const Json& e) {
            if (!match(e)) return false;
            found = e;
            return true;
        },
        timeoutMs);
    return found;
}

bool isRequest(const Json& entry, const std::string& event) {
    return entry.value("kind", "") == "request" && entry.value("event", "") == event;
}

std::int64_t sentAtMs(const Json& entry) {
    // The first 13 characters are the milliseconds, for example 1700000000000; whatever follows is
    // ignored. The id must begin with digits, as std::stoll throws otherwise.
    return std::stoll(entry.value("id", "").substr(0, 13));
}

std::optional<Json> ShellLog::waitForExit(int timeoutMs) {
    std::optional<Json> exit;
    waitFor(
        [&exit](const Json& e) {
            if (e.value("kind", "") != "exit") return false;
            exit = e;
            return true;
        },
        timeoutMs);
    return exit;
}

QStringList sampleClipPlayerArguments(const QString& socketName) {
    shell::PlayRequest request;
    request.target = sampleClip().toStdString();
    shell::LaunchContext context;
    context.socketName = socketName.toStdString();
    context.playerId = "player-e2e";
    context.screenW = 1920;
    context.screenH = 1080;
    context.t0Ms = QDateTime::currentMSecsSinceEpoch();
    QStringList arguments;
    // Builds the arguments with the shell's own function, so the player is launched with the same
    // form of command line.
    for (const auto& a : shell::launchArguments(request, context)) arguments << QString::fromStdString(a);
    return arguments;
}

int ShellLog::indexOf(const std::string& kind, const std::string& event) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const auto& e = m_entries[i];
        if (e.value("kind", "") == kind && e.value("event", "") == event) return static_cast<int>(i);
    }
    return -1;
}

void startShell(QProcess& shell, const QString& target, const QStringList& options,
                const QProcessEnvironment& environment, QProcess::ProcessChannelMode channels) {
    shell.setProcessEnvironment(environment);
    shell.setProcessChannelMode(channels);
    shell.start(PELK_SHELL_PATH, QStringList{"play", target, "--player", PELK_PLAYER_PATH} + options);
    // ASSERT needs a function returning void, and on failure it leaves only this function, not the
    // calling test.
    ASSERT_TRUE(shell.waitForStarted(kProcessTimeoutMs)) << shell.errorString().toStdString();
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    // Asks politely first and kills only after the timeout; the second wait makes sure the killed
    // child is gone before returning.
    process.terminate();
    if (!process.waitForFinished(kProcessTimeoutMs)) {
        process.kill();
        process.waitForFinished(kProcessTimeoutMs);
    }
}

std::vector<Json> monitorRecords(const QString& dataHome) {
    std::vector<Json> out;
    QDirIterator files(dataHome, {"brel_records.jsonl"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        while (!file.atEnd()) {
            // A line that does not parse, such as one the player is still writing, is skipped.
            if (auto record = toolkit::tryParseJson(file.readLine().trimmed().toStdString()))
                out.push_back(std::move(*record));
        }
    }
    return out;
}

}  // namespace e2e
