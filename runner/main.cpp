#include "pelk_video_paly/main.h"

#include <QApplication>
#include <QLocalSocket>
#include <clocale>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/bridge/bridge.h"
#include "runner/native_plugins.h"
#include "runner/player_application.h"
#include "runner/ui_stall_log.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/pending_waits.h"
#include "toolkit/channels/line_socket_link.h"
#include "toolkit/core/app_font.h"
#include "toolkit/core/singletons.h"
#include "toolkit/texture/shared_gl.h"

namespace {

// The runner's own options among the launch arguments, `--NAME=VALUE`; the app sees
// them too and ignores them.
std::optional<std::string> runnerOption(const std::vector<std::string>& arguments, const std::string& name) {
    const std::string prefix = "--" + name + "=";
    std::optional<std::string> value;
    for (const auto& argument : arguments) {
        if (argument.rfind(prefix, 0) == 0) value = argument.substr(prefix.size());
    }
    return value;
}

// The bridge channel over the shell's socket. Without a socket name the window runs
// on its own, as it does when the shell goes away: what it sends goes nowhere.
// `watch` holds the app's watch on the shell: dropped before the app goes.
std::unique_ptr<toolkit::LineSocketLink> connectShell(const std::optional<std::string>& socketName,
                                                      QObject* watch) {
    auto* socket = new QLocalSocket;
    if (socketName && !socketName->empty()) {
        // A shell named but not there, or gone: the app decides whether that ends it.
        QObject::connect(socket, &QLocalSocket::disconnected, watch, [] { pelk::shellGone(); });
        QObject::connect(
            socket, &QLocalSocket::errorOccurred, watch, [](QLocalSocket::LocalSocketError error) {
                if (error == QLocalSocket::ServerNotFoundError ||
                    error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::PeerClosedError)
                    pelk::shellGone();
            });
        socket->connectToServer(QString::fromStdString(*socketName));
    }
    return std::make_unique<toolkit::LineSocketLink>(pelk::Bridge::channelName, socket);
}

// Ends the app's work and drops its process-wide instances before the shell's link
// and the plug-ins they talk through.
void shutDown(std::unique_ptr<toolkit::LineSocketLink>& shell,
              std::unique_ptr<runner::NativePlugins>& plugins, std::unique_ptr<QObject>& shellWatch) {
    shellWatch.reset();
    if (shell) shell->flush();
    toolkit::Singletons::dropAtExit();
    shell.reset();
    plugins.reset();
    // A plug-in's teardown may leave a wait of its own behind.
    toolkit::endPendingWaits();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Each engine core starts and ends decoder, demuxer and output threads of its own,
    // and glibc gives threads that allocate at once heap arenas of their own, up to
    // eight per core; what those arenas free is rarely given back, so one window grew with
    // every file switch. A few shared arenas keep its memory level over a long session;
    // set before any thread starts.
    mallopt(M_ARENA_MAX, 4);
#endif
    toolkit::shareGlContexts();
    runner::PlayerApplication app(argc, argv);
    // The playback engine reads numbers with the C library; Qt has just set the
    // locale from the environment.
    std::setlocale(LC_NUMERIC, "C");
    toolkit::useAppFont();
    toolkit::SingletonsGuard singletons;

    // What Qt left of the command line: its own options are taken out.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::unique_ptr<runner::NativePlugins> plugins;
    std::unique_ptr<toolkit::LineSocketLink> shell;
    auto shellWatch = std::make_unique<QObject>();
    try {
        plugins = std::make_unique<runner::NativePlugins>(runnerOption(arguments, "engine").value_or("mpv"));
        shell = connectShell(runnerOption(arguments, "bridge"), shellWatch.get());
        pelk::endEventLoopOnStartupFailure();
        pelk::main(arguments);
    } catch (const std::exception& e) {
        // Let what start-up told the shell reach it before the process goes.
        toolkit::drainPosted();
        shutDown(shell, plugins, shellWatch);
        std::fprintf(stderr, "pelk_player: cannot start: %s\n", e.what());
        return 1;
    }
    runner::logUiStallsFromEnvironment();
    const int code = QApplication::exec();
    if (const auto failure = pelk::startupFailure()) {
        toolkit::drainPosted();
        shutDown(shell, plugins, shellWatch);
        std::fprintf(stderr, "pelk_player: cannot start: %s\n", failure->c_str());
        return 1;
    }
    shutDown(shell, plugins, shellWatch);
    return code;
}
