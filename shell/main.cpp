#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

#include "shell/launch_args.h"
#include "shell/replies.h"
#include "shell/shell_options.h"
#include "shell/shell_session.h"
#include "shell/signal_pipe.h"
#include "shell/window_stopper.h"
#include "toolkit/core/redact.h"

// The stand-in desktop shell: opens one player window on a file or cloud file id,
// answers its requests, logs what it sends as JSON lines on stdout, and passes the
// shell's own requests to it from the command line, a script or standard input.

namespace {

using shell::Json;

void logLine(const Json& entry) {
    const std::string line = toolkit::redact(entry.dump(-1, ' ', false, Json::error_handler_t::replace));
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

int failed(const std::string& message) {
    std::fprintf(stderr, "pelk_shell: %s\n", message.c_str());
    return 2;
}

// Without one the toolkit aborts while it starts; the window needs one anyway.
bool hasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable)) return true;
    return false;
}

void sendCommandLine(shell::ShellSession& session, std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    auto command = shell::parseCommand(line);
    if (auto* error = std::get_if<std::string>(&command)) {
        logLine(Json{{"kind", "bad_command"}, {"reason", *error}});
        return;
    }
    session.send(std::get<shell::ShellCommand>(std::move(command)));
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    auto parsed = shell::parseShellOptions(arguments);
    if (const auto* early = std::get_if<shell::EarlyExit>(&parsed)) {
        if (early->code != 0) return failed(early->text);
        std::fputs(early->text.c_str(), stdout);
        return 0;
    }
    const auto& options = std::get<shell::ShellOptions>(parsed);
    if (!hasDisplay())
        return failed(
            "no display: run it on a desktop, under xvfb-run -a, or with QT_QPA_PLATFORM=offscreen");

    QGuiApplication app(argc, argv);
    // Ctrl+C and kill close the window before the shell goes, so that the socket and
    // the app data folder below are removed on the way out.
    shell::SignalPipe stopSignals({SIGINT, SIGTERM});

    QTemporaryDir appData(QDir::tempPath() + "/pelk-shell-XXXXXX");
    if (!appData.isValid()) return failed("cannot make the app data folder");
    shell::Replies replies(appData.path().toStdString());
    replies.merge(options.replies);
    for (const auto& [event, message] : options.failures) replies.setError(event, message);

    shell::ShellSession session(replies, logLine);
    for (const auto& [event, nth] : options.holds) session.hold(event, nth);
    const QString socketPath = session.listen();
    if (socketPath.isEmpty()) return failed("cannot listen on a local socket");
    for (const auto& command : options.commands) sendCommandLine(session, command);

    // Standard input, a line at a time, for as long as it is open.
    QByteArray stdinBuffer;
    QSocketNotifier stdinNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinNotifier, &QSocketNotifier::activated, [&] {
        char chunk[4096];
        const auto got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            stdinNotifier.setEnabled(false);
            return;
        }
        stdinBuffer.append(chunk, got);
        for (auto newline = stdinBuffer.indexOf('\n'); newline >= 0; newline = stdinBuffer.indexOf('\n')) {
            sendCommandLine(session, stdinBuffer.left(newline).trimmed().toStdString());
            stdinBuffer.remove(0, newline + 1);
        }
    });

    const QScreen* screen = QGuiApplication::primaryScreen();
    shell::LaunchContext context;
    context.socketName = socketPath.toStdString();
    context.playerId = "player-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
    context.screenW = screen ? screen->size().width() : 1920;
    context.screenH = screen ? screen->size().height() : 1080;
    context.t0Ms = QDateTime::currentMSecsSinceEpoch();
    const auto launch = shell::launchArguments(options.request, context);

    const QString player =
        options.player.isEmpty() ? QCoreApplication::applicationDirPath() + "/pelk_player" : options.player;
    QStringList playerArguments;
    Json logged = Json::array();
    for (const auto& argument : launch) {
        playerArguments << QString::fromStdString(argument);
        logged.push_back(argument);
    }
    logLine(Json{{"kind", "launch"}, {"player", player.toStdString()}, {"arguments", logged}});

    QProcess process;
    // The window's output goes to stderr: stdout is the shell's log alone.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&process] {
        const QByteArray output = process.readAllStandardOutput();
        std::fwrite(output.constData(), 1, static_cast<std::size_t>(output.size()), stderr);
    });
    QObject::connect(&process, &QProcess::errorOccurred, [&](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        logLine(Json{{"kind", "exit"}, {"error", process.errorString().toStdString()}});
        QCoreApplication::exit(2);
    });
    QObject::connect(&process, &QProcess::finished, [&](int code, QProcess::ExitStatus status) {
        session.drain();
        const bool crashed = status == QProcess::CrashExit;
        logLine(Json{{"kind", "exit"}, {"code", code}, {"crashed", crashed}});
        QCoreApplication::exit(crashed ? 3 : code);
    });

    shell::WindowStopper stopper({
        .windowReady = [&session] { return session.windowReady(); },
        .requestClose =
            [&session] {
                session.send(shell::ShellCommand{false, "window.close", Json::object()});
            },
        .terminatePlayer = [&process] { process.terminate(); },
        .killPlayer = [&process] { process.kill(); },
    });
    QObject::connect(&stopSignals, &shell::SignalPipe::received, [&](int number) {
        logLine(Json{{"kind", "stop"}, {"by", number == SIGINT ? "SIGINT" : "SIGTERM"}});
        stopper.stop();
    });

    process.setChildProcessModifier([] {
        // A shell that dies takes its window with it, as closing the desktop client would.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Ctrl+C in a terminal reaches the whole foreground group: the window is the
        // shell's to close, not the terminal's to kill.
        ::setpgid(0, 0);
    });
    process.start(player, playerArguments);
    return QGuiApplication::exec();
}
