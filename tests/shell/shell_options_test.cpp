/*
 * Drives parseShellOptions with whole command lines and looks at which side of its result comes
 * back. A usable line gives ShellOptions; a call for help or a mistake gives an EarlyExit with a
 * text and an exit code, 0 for help and 2 for a mistake. The last test passes real files for
 * --replies and --script, to see how their contents combine with what stands on the line itself.
 */
#include "shell/shell_options.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using shell::Json;

namespace {

// The program's path goes first, as in a real argument list, so the tests write just what follows
// it.
QStringList commandLine(const QStringList& rest) {
    return QStringList{"/opt/pelk/pelk_shell"} + rest;
}

TEST(ShellOptions, HelpIsTextForStdoutWithEveryOption) {
    // Help wins over the rest of the line: it needs no command, and in the third list it is given
    // although "bad" is no valid size.
    for (const QStringList& args : {QStringList{"play", "clip.mp4", "--help"}, QStringList{"--help"},
                                    QStringList{"play", "--size", "bad", "-h"}}) {
        const auto parsed = shell::parseShellOptions(commandLine(args));
        ASSERT_TRUE(std::holds_alternative<shell::EarlyExit>(parsed)) << args.join(' ').toStdString();
        const auto& help = std::get<shell::EarlyExit>(parsed);
        EXPECT_EQ(help.code, 0);
        EXPECT_NE(help.text.find("Usage: pelk_shell"), std::string::npos) << help.text;
        // The last entry is a command for the window and not an option; the help has to name it
        // too.
        for (const char* option : {"--engine", "--send", "--script", "--reply", "window.close"})
            EXPECT_NE(help.text.find(option), std::string::npos) << option;
    }
}

TEST(ShellOptions, WrongCommandLinesSayWhatIsWrong) {
    struct Case {
        QStringList args;
        const char* says;
    };
    // The first three rows break the basic form: no command, an unknown command, two targets. The
    // later ones have a proper command and one bad option. A size needs both numbers and neither
    // may be zero, a key may not be empty, and a reply must be JSON that parses to an object, so
    // "{" and "[1]" fail with different messages.
    const std::vector<Case> cases = {
        {{}, "usage: pelk_shell play"},
        {{"open", "clip.mp4"}, "usage: pelk_shell play"},
        {{"play", "a.mp4", "b.mp4"}, "usage: pelk_shell play"},
        {{"play", "clip.mp4", "--no-such-option"}, "no-such-option"},
        {{"play", "clip.mp4", "--size", "1280"}, "--size takes WxH"},
        {{"play", "clip.mp4", "--size", "0x720"}, "--size takes WxH"},
        {{"play", "clip.mp4", "--arg", "=value"}, "--arg takes KEY=VALUE"},
        {{"play", "clip.mp4", "--reply", "account.getUserInfo={"}, "--reply account.getUserInfo"},
        {{"play", "clip.mp4", "--reply", "account.getUserInfo=[1]"}, "not an object"},
        {{"play", "clip.mp4", "--fail", "sys.cookies"}, "--fail takes KEY=VALUE"},
        {{"play", "clip.mp4", "--replies", "/no/such/replies.json"}, "cannot read /no/such/replies.json"},
        {{"play", "clip.mp4", "--script", "/no/such/script"}, "cannot read /no/such/script"},
    };
    for (const auto& c : cases) {
        const auto parsed = shell::parseShellOptions(commandLine(c.args));
        ASSERT_TRUE(std::holds_alternative<shell::EarlyExit>(parsed)) << c.args.join(' ').toStdString();
        const auto& error = std::get<shell::EarlyExit>(parsed);
        EXPECT_EQ(error.code, 2) << c.args.join(' ').toStdString();
        // Matching a part of the text leaves the rest of the message free to change.
        EXPECT_NE(error.text.find(c.says), std::string::npos) << error.text;
    }
}

TEST(ShellOptions, ReadsTheRequestRepliesAndCommandsInOrder) {
    QTemporaryDir folder;
    QFile replies(folder.filePath("replies.json"));
    ASSERT_TRUE(replies.open(QIODevice::WriteOnly));
    // Of these two events the command line overrides just sys.cookies, so the result shows whether
    // replies are merged event by event.
    replies.write(R"({"sys.cookies": {"str": "from-file"}, "account.getUserInfo": {"uid": "1"}})");
    replies.close();
    QFile script(folder.filePath("script"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The stray spaces, the note and the final newline each leave a trace in the expected commands
    // below.
    script.write("  window.audioPlay  \n# a note\nwindow.close {}\n");
    // Closing writes out QFile's buffer; the parser opens the file by name and would otherwise
    // miss the text.
    script.close();

    const auto parsed = shell::parseShellOptions(commandLine({"play",
                                                              "fid_1",
                                                              "--audio",
                                                              "--env",
                                                              "pre",
                                                              "--size",
                                                              "640x360",
                                                              "--arg",
                                                              "lang=en",
                                                              "--replies",
                                                              replies.fileName(),
                                                              "--reply",
                                                              R"(sys.cookies={"str":"from-line"})",
                                                              "--fail",
                                                              "sys.x=no",
                                                              "--send",
                                                              "broadcast window.audioPause",
                                                              "--script",
                                                              script.fileName(),
                                                              "--player",
                                                              "/bin/player"}));
    // The message after << is evaluated only when the check fails, which is when the result does
    // hold an EarlyExit.
    ASSERT_TRUE(std::holds_alternative<shell::ShellOptions>(parsed))
        << std::get<shell::EarlyExit>(parsed).text;
    const auto& options = std::get<shell::ShellOptions>(parsed);
    EXPECT_EQ(options.request.target, "fid_1");
    EXPECT_TRUE(options.request.audio);
    EXPECT_EQ(options.request.env, "pre");
    // The line has no --engine, so this is the parser's default.
    EXPECT_EQ(options.request.engine, "mpv");
    EXPECT_EQ(options.request.width, 640);
    EXPECT_EQ(options.request.height, 360);
    EXPECT_EQ(options.request.overrides.at("lang"), "en");
    EXPECT_EQ(options.player, "/bin/player");
    EXPECT_EQ(options.replies,
              (Json{{"sys.cookies", {{"str", "from-line"}}}, {"account.getUserInfo", {{"uid", "1"}}}}))
        << "a reply on the command line wins over the file's";
    ASSERT_EQ(options.failures.size(), 1u);
    EXPECT_EQ(options.failures[0], (std::pair<std::string, std::string>{"sys.x", "no"}));
    // The --send command comes first, then the script's lines with their outer spaces trimmed.
    // Notes and blank lines are kept at this stage: the newline after "window.close {}" yields the
    // empty last entry.
    EXPECT_EQ(options.commands, (std::vector<std::string>{"broadcast window.audioPause", "window.audioPlay",
                                                          "# a note", "window.close {}", ""}));
}

}  // namespace
