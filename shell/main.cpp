#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

#include "shell/launch_args.h"
#include "shell/replies.h"
#include "shell/shell_session.h"
#include "toolkit/core/redact.h"
#include "toolkit/json/json_parse.h"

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

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "pelk_shell: %s\n", message.c_str());
    std::exit(2);
}

std::pair<std::string, std::string> keyValue(const QString& text, const char* option) {
    const auto at = text.indexOf('=');
    if (at <= 0) fail(std::string("--") + option + " takes KEY=VALUE, not \"" + text.toStdString() + "\"");
    return {text.left(at).toStdString(), text.mid(at + 1).toStdString()};
}

Json readJsonFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail("cannot read " + path.toStdString());
    try {
        return toolkit::parseJson(file.readAll().toStdString());
    } catch (const std::exception& e) {
        fail(path.toStdString() + ": " + e.what());
    }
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
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "pelk_shell play FILE_OR_FID: opens the player window on a local file or a cloud file id.\n"
        "Commands (--send, --script lines, standard input lines): EVENT [DATA-JSON] sends a request,\n"
        "broadcast EVENT [DATA-JSON] a broadcast; they go once the window is up.");
    parser.addHelpOption();
    parser.addPositionalArgument("play", "the only action");
    parser.addPositionalArgument("target", "a local media file or a cloud file id");
    parser.addOptions({
        {"audio", "open the audio window"},
        {"audio-mode", "audio window mode (normal, simple)", "mode", "normal"},
        {"env", "environment: dev, daily, pre, prod", "env", "daily"},
        {"engine", "playback engine of the player", "name", "mpv"},
        {"size", "window size WxH", "size", "1280x800"},
        {"player", "the pelk_player executable (default: next to this one)", "path"},
        {"arg", "a launch argument KEY=VALUE, added or replacing the built one", "key=value"},
        {"replies", "a JSON file of event -> reply data", "file"},
        {"reply", "reply data for one event, EVENT=JSON", "event=json"},
        {"fail", "answer an event with an error, EVENT=MESSAGE", "event=message"},
        {"hold", "never answer a request: EVENT, or EVENT#N for its Nth (from 1)", "event[#n]"},
        {"send", "a command to send once the window is up", "command"},
        {"script", "a file of commands, one a line", "file"},
    });
    parser.process(app);
    const auto positional = parser.positionalArguments();
    if (positional.size() != 2 || positional[0] != "play")
        fail("usage: pelk_shell play FILE_OR_FID [options]");

    shell::PlayRequest request;
    request.target = positional[1].toStdString();
    request.audio = parser.isSet("audio");
    request.audioMode = parser.value("audio-mode").toStdString();
    request.env = parser.value("env").toStdString();
    request.engine = parser.value("engine").toStdString();
    const auto size = parser.value("size").split('x');
    if (size.size() != 2 || size[0].toInt() <= 0 || size[1].toInt() <= 0) fail("--size takes WxH");
    request.width = size[0].toInt();
    request.height = size[1].toInt();
    for (const auto& arg : parser.values("arg")) request.overrides.insert(keyValue(arg, "arg"));

    QTemporaryDir appData(QDir::tempPath() + "/pelk-shell-XXXXXX");
    if (!appData.isValid()) fail("cannot make the app data folder");
    shell::Replies replies(appData.path().toStdString());
    try {
        if (parser.isSet("replies")) replies.merge(readJsonFile(parser.value("replies")));
        for (const auto& reply : parser.values("reply")) {
            auto [event, text] = keyValue(reply, "reply");
            Json table = Json::object();
            table[event] = toolkit::parseJson(text);
            replies.merge(table);
        }
    } catch (const std::exception& e) {
        fail(std::string("bad reply: ") + e.what());
    }
    for (const auto& failure : parser.values("fail")) {
        auto [event, message] = keyValue(failure, "fail");
        replies.setError(event, message);
    }

    shell::ShellSession session(replies, logLine);
    for (const auto& hold : parser.values("hold")) {
        const auto parts = hold.split('#');
        const int nth = parts.size() == 2 ? parts[1].toInt() : 1;
        if (parts.size() > 2 || parts[0].isEmpty() || nth <= 0) fail("--hold takes EVENT or EVENT#N");
        session.hold(parts[0].toStdString(), nth);
    }
    const QString socketPath = session.listen();
    if (socketPath.isEmpty()) fail("cannot listen on a local socket");

    for (const auto& command : parser.values("send")) sendCommandLine(session, command.toStdString());
    if (parser.isSet("script")) {
        QFile script(parser.value("script"));
        if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) fail("cannot read the script");
        while (!script.atEnd()) sendCommandLine(session, script.readLine().trimmed().toStdString());
    }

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
    const auto arguments = shell::launchArguments(request, context);

    const QString player = parser.isSet("player") ? parser.value("player")
                                                  : QCoreApplication::applicationDirPath() + "/pelk_player";
    QStringList playerArguments;
    Json logged = Json::array();
    for (const auto& argument : arguments) {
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
    // A shell that dies takes its window with it, as closing the desktop client would.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.start(player, playerArguments);
    return QGuiApplication::exec();
}
