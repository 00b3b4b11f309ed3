/*
 * Declares the command line and turns it into either a filled ShellOptions or an EarlyExit.
 * parseShellOptions lets the Qt parser split the arguments, answers a request for help, and then
 * has read check and convert the values. The helpers throw BadArgument for what they reject, and
 * parseShellOptions turns that into exit code 2 with the message as its text.
 */
#include "shell/shell_options.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "toolkit/json/json_parse.h"

namespace shell {
namespace {

// What is wrong with the command line; caught once, where the options are read.
struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits at the first "=", so "a=b=c" gives key "a" and value "b=c". A value may be empty, but a
// missing "=" (-1) or an empty key (0) is refused.
std::pair<std::string, std::string> keyValue(const QString& text, const char* option) {
    const auto at = text.indexOf('=');
    if (at <= 0)
        throw BadArgument(std::string("--") + option + " takes KEY=VALUE, not \"" + text.toStdString() +
                          "\"");
    return {text.left(at).toStdString(), text.mid(at + 1).toStdString()};
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw BadArgument("cannot read " + path.toStdString());
    return file.readAll();
}

Json parseJsonOf(const std::string& what, const QByteArray& text) {
    try {
        return toolkit::parseJson(text.toStdString());
    } catch (const std::exception& e) {
        // Rethrown as BadArgument, with the source of the text in front, because parseShellOptions
        // catches no other type.
        throw BadArgument(what + ": " + e.what());
    }
}

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "pelk_shell play FILE_OR_FID: opens the player window on a local file or a cloud file id.\n"
        "Commands (--send, --script lines, standard input lines): EVENT [DATA-JSON] sends a request,\n"
        "broadcast EVENT [DATA-JSON] a broadcast; they go once the window is up.\n"
        "Ctrl+C (SIGINT) or SIGTERM closes the window as window.close does; a second one ends it at once.");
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
}

ShellOptions read(const QCommandLineParser& parser) {
    const auto positional = parser.positionalArguments();
    if (positional.size() != 2 || positional[0] != "play")
        throw BadArgument("usage: pelk_shell play FILE_OR_FID [options] (--help lists them)");

    ShellOptions options;
    auto& request = options.request;
    request.target = positional[1].toStdString();
    request.audio = parser.isSet("audio");
    request.audioMode = parser.value("audio-mode").toStdString();
    request.env = parser.value("env").toStdString();
    // value() returns the default declared in addOptions when the option is absent, so the engine
    // becomes "mpv" here and PlayRequest's own "sim" does not survive.
    request.engine = parser.value("engine").toStdString();
    const auto size = parser.value("size").split('x');
    // toInt gives 0 for text that is not a number, so "1280xabc" fails the same test as a zero or
    // negative size.
    if (size.size() != 2 || size[0].toInt() <= 0 || size[1].toInt() <= 0)
        throw BadArgument("--size takes WxH");
    request.width = size[0].toInt();
    request.height = size[1].toInt();
    // insert keeps an existing entry, so the first of two --arg with the same key counts.
    for (const auto& arg : parser.values("arg")) request.overrides.insert(keyValue(arg, "arg"));
    options.player = parser.value("player");

    if (parser.isSet("replies")) {
        const QString path = parser.value("replies");
        options.replies = parseJsonOf(path.toStdString(), readFile(path));
        // Must come before the --reply loop, which writes by key and so needs an object.
        if (!options.replies.is_object()) throw BadArgument(path.toStdString() + ": not a JSON object");
    }
    for (const auto& reply : parser.values("reply")) {
        auto [event, text] = keyValue(reply, "reply");
        // Replaces the event's whole data, from the file or an earlier --reply; nothing is merged
        // inside it.
        options.replies[event] = parseJsonOf("--reply " + event, QByteArray::fromStdString(text));
    }
    try {
        // A throwaway Replies applies the rule that each event's data is an object, so a bad entry
        // ends as a command-line error before the real merge at start-up.
        Replies("").merge(options.replies);
    } catch (const std::invalid_argument& e) {
        throw BadArgument(std::string("bad reply: ") + e.what());
    }
    for (const auto& failure : parser.values("fail")) options.failures.push_back(keyValue(failure, "fail"));
    for (const auto& hold : parser.values("hold")) {
        const auto parts = hold.split('#');
        // No "#" means the first request; "a.b#2" means the second. "a.b#x" converts to 0 and is
        // refused below.
        const int nth = parts.size() == 2 ? parts[1].toInt() : 1;
        if (parts.size() > 2 || parts[0].isEmpty() || nth <= 0)
            throw BadArgument("--hold takes EVENT or EVENT#N");
        options.holds.emplace_back(parts[0].toStdString(), nth);
    }

    for (const auto& command : parser.values("send")) options.commands.push_back(command.toStdString());
    if (parser.isSet("script")) {
        // Blank lines and "#" lines are kept here; sendCommandLine in main skips them.
        for (const auto& line : readFile(parser.value("script")).split('\n'))
            options.commands.push_back(line.trimmed().toStdString());
    }
    return options;
}

}  // namespace

std::variant<ShellOptions, EarlyExit> parseShellOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    addOptions(parser);
    // parse reports a failure through its result; process would print the error and exit by
    // itself.
    if (!parser.parse(arguments)) return EarlyExit{2, parser.errorText().toStdString()};
    // Checked before read, which would refuse a lone --help for its missing target.
    if (parser.isSet("help") || parser.isSet("help-all")) {
        // The parser's own first line names the program only when an application object
        // exists, which the help does without.
        QString help = parser.helpText();
        help = "Usage: " + QFileInfo(arguments.value(0, "pelk_shell")).fileName() +
               " play FILE_OR_FID [options]" + help.mid(help.indexOf('\n'));
        return EarlyExit{0, help.toStdString()};
    }
    try {
        return read(parser);
    } catch (const BadArgument& e) {
        return EarlyExit{2, e.what()};
    }
}

}  // namespace shell
