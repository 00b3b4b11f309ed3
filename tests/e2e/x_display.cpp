/*
 * Runs xwininfo, xdotool and ffmpeg as child processes and turns their output into values the
 * tests can compare. Finding the player's window takes two runs of xwininfo: the first lists the
 * tree under the root to get a window id, the second reports on that id. A tool that times out or
 * exits with an error gives an empty result or false, and the caller decides whether the test
 * fails.
 */
#include "tests/e2e/x_display.h"

#include <QProcess>
#include <QRegularExpression>

#include "tests/e2e/processes.h"

namespace e2e {

namespace {

int xwininfoField(const QString& report, const char* label) {
    // Anchored to a line start, so "  Width: 960" gives 960 for "Width" but a label inside a
    // longer one does not match. The sign is allowed because a window can lie left of or above the
    // root's origin.
    const QRegularExpression line(QString("^\\s*%1:\\s*(-?\\d+)").arg(QRegularExpression::escape(label)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(report);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

XWindowInfo xwininfo(const QStringList& which) {
    QProcess tool;
    tool.start("xwininfo", which);
    XWindowInfo info;
    if (!tool.waitForFinished(kProcessTimeoutMs) || tool.exitCode() != 0) return info;
    const QString report = QString::fromLocal8Bit(tool.readAllStandardOutput());
    info.found = true;
    info.geometry =
        QRect(xwininfoField(report, "Absolute upper-left X"), xwininfoField(report, "Absolute upper-left Y"),
              xwininfoField(report, "Width"), xwininfoField(report, "Height"));
    // An unmapped window still counts as found, which lets a caller tell hidden from missing.
    info.viewable = report.contains("Map State: IsViewable");
    return info;
}

XWindowInfo playerWindow() {
    QProcess tool;
    tool.start("xwininfo", {"-root", "-tree"});
    if (!tool.waitForFinished(kProcessTimeoutMs) || tool.exitCode() != 0) return {};
    const QRegularExpression line(R"re(^\s*(0x[0-9a-fA-F]+) .*\("pelk_player" "pelk_player"\))re",
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLocal8Bit(tool.readAllStandardOutput()));
    if (!match.hasMatch()) return {};
    return xwininfo({"-id", match.captured(1)});
}

bool xdotool(const QStringList& commands) {
    QProcess tool;
    tool.start("xdotool", commands);
    return tool.waitForFinished(kProcessTimeoutMs) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

bool inPlayerWindow(const QStringList& commands) {
    // Both --sync options make xdotool wait, first for a visible match and then for the focus, so
    // the commands are not sent to another window.
    return xdotool(
        QStringList{"search", "--sync", "--onlyvisible", "--class", "pelk_player", "windowfocus", "--sync"} +
        commands);
}

QImage grabScreen(const QRect& area) {
    QProcess ffmpeg;
    // x11grab takes the offset after the display name: ":99" with an area at 10,20 becomes
    // ":99+10,20".
    const QString input = qEnvironmentVariable("DISPLAY") + QString("+%1,%2").arg(area.x()).arg(area.y());
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "x11grab", "-video_size",
                            QString("%1x%2").arg(area.width()).arg(area.height()), "-i", input, "-frames:v",
                            "1", "-f", "image2pipe", "-vcodec", "png", "-"});
    if (!ffmpeg.waitForFinished(kProcessTimeoutMs) || ffmpeg.exitCode() != 0) return {};
    return QImage::fromData(ffmpeg.readAllStandardOutput(), "PNG");
}

}  // namespace e2e
