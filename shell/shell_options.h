#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "shell/launch_args.h"
#include "shell/replies.h"

namespace shell {

// Everything `pelk_shell play` was told on its command line, with the files it names
// already read: what is wrong with them shows before any window or socket exists.
struct ShellOptions {
    PlayRequest request;
    // The pelk_player executable; empty for the one beside the shell.
    QString player;
    // Event -> reply data, from --replies and then each --reply.
    Json replies = Json::object();
    // Event -> error message, from --fail.
    std::vector<std::pair<std::string, std::string>> failures;
    // Requests never answered, from --hold: the event and which of its requests (from 1).
    std::vector<std::pair<std::string, int>> holds;
    // The command lines of --send and then of --script, in order.
    std::vector<std::string> commands;
};

// The shell ends before it starts: the help asked for (code 0, text for stdout) or what
// is wrong with the command line (code 2, text for stderr).
struct EarlyExit {
    int code = 0;
    std::string text;
};

// Reads the arguments (the program's name first). Needs no display and no
// application object.
std::variant<ShellOptions, EarlyExit> parseShellOptions(const QStringList& arguments);

}  // namespace shell
