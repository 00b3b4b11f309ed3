#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/json/json.h"

namespace e2e {

using toolkit::Json;

// Generous: a sanitizer build starts a window in seconds, not milliseconds.
inline constexpr int kProcessTimeoutMs = 60000;

// Where a child's windows go: nowhere, or the X server of DISPLAY.
enum class Display { offscreen, x11 };

// The environment of every child: no real display needed unless asked for.
QProcessEnvironment childEnvironment(Display display = Display::offscreen);

// Short clips made by ffmpeg in a folder of the test run, once per process: a second
// of small picture and sound, and three seconds of 1280x720 picture without sound.
QString sampleClip();
QString silentClip();
// Two and a half minutes of small picture at five frames a second, a key frame every
// second: room to seek around in, and cheap to make.
QString longClip();

// Two and a half minutes of a plain green square, a key frame every second: a picture
// whose colour is known wherever something is drawn over it. As long as the long clip,
// so that a cloud file resuming at 1:00 plays on instead of ending where it resumes.
QString greenSquareClip();

// Starts the stand-in cloud with `options` and waits for the port it prints first (a
// first run also makes its clips); its base address, or an empty text when it did not
// come up.
QString startCloud(QProcess& cloud, const QStringList& options);

// `environment` with the window's cloud, note, web and note page hosts all at the stand-in cloud's
// `base` address.
void useCloud(QProcessEnvironment& environment, const QString& base);

// A window on the X server of DISPLAY that plays from the stand-in cloud: the cloud,
// started with the build's clips (and `cloudOptions`), for as long as this lives, and
// the window's environment: that display, libmpv without a window of its own, a config
// folder of the run, and every host at the cloud.
class CloudOnX {
public:
    explicit CloudOnX(const QStringList& cloudOptions = {});
    ~CloudOnX();
    CloudOnX(const CloudOnX&) = delete;
    CloudOnX& operator=(const CloudOnX&) = delete;

    // The cloud's base address; empty when it did not come up.
    const QString& base() const { return m_base; }
    QProcessEnvironment& environment() { return m_environment; }

private:
    QProcess m_cloud;
    QTemporaryDir m_config;
    QString m_base;
    QProcessEnvironment m_environment;
};

// The shell's stdout, read as its JSON log lines.
class ShellLog {
public:
    explicit ShellLog(QProcess& shell) : m_shell(shell) {}
    // Reads lines until one satisfies `match` (true) or the shell ends or the time runs out.
    bool waitFor(const std::function<bool(const Json&)>& match, int timeoutMs = kProcessTimeoutMs);
    const std::vector<Json>& entries() const { return m_entries; }
    // The next entry that `match` takes, or null when none came.
    Json next(const std::function<bool(const Json&)>& match, int timeoutMs = kProcessTimeoutMs);
    // Reads until the shell's "exit" entry, which it returns; none when the time runs out.
    std::optional<Json> waitForExit(int timeoutMs = kProcessTimeoutMs);
    // The position of the first entry of this kind and event, or -1.
    int indexOf(const std::string& kind, const std::string& event) const;

private:
    QProcess& m_shell;
    std::vector<Json> m_entries;
    std::size_t m_checked = 0;
};

// Whether a log entry is the window's request `event`.
bool isRequest(const Json& entry, const std::string& event);
// When the window sent a request: a request id begins with the epoch milliseconds of
// its sending.
std::int64_t sentAtMs(const Json& entry);

// The launch arguments the stand-in shell gives a player of the sample clip whose
// bridge is the local socket `socketName`: for tests that are the shell themselves.
QStringList sampleClipPlayerArguments(const QString& socketName);

// Starts `pelk_shell play TARGET` with the built player and the given options.
// Its stderr (and the player's) goes to the test's, unless `channels` says otherwise.
void startShell(QProcess& shell, const QString& target, const QStringList& options = {},
                const QProcessEnvironment& environment = childEnvironment(),
                QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel);

// The monitoring records a player with XDG_DATA_HOME at `dataHome` has written so far,
// one JSON object a line.
std::vector<Json> monitorRecords(const QString& dataHome);

// Ends a child that is still running and waits for it.
void stop(QProcess& process);

}  // namespace e2e
