#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace testenv {

// A clip of one colour whose subtitles the tests and benchmarks can time and read back.
struct SubtitledClip {
    QString clip;
    QString subtitles;
};

// Writes `lines` as back-to-back cues of `cueMs` each into FOLDER/cues.srt and makes
// FOLDER/subtitled.mkv: `durationMs` of 640 × 360 picture in `colour` (ffmpeg's
// notation, "0x305080") carrying those cues as its one embedded track, titled `title`.
// Throws with ffmpeg's message when the clip cannot be made.
inline SubtitledClip makeSubtitledClip(const QString& folder, const std::vector<QString>& lines, int cueMs,
                                       int durationMs, const QString& colour, const QString& title) {
    const QDir dir(folder);
    SubtitledClip made{dir.filePath("subtitled.mkv"), dir.filePath("cues.srt")};
    const auto stamp = [](qint64 ms) {
        return QString("%1:%2:%3,%4")
            .arg(ms / 3600000, 2, 10, QChar('0'))
            .arg(ms / 60000 % 60, 2, 10, QChar('0'))
            .arg(ms / 1000 % 60, 2, 10, QChar('0'))
            .arg(ms % 1000, 3, 10, QChar('0'));
    };
    QString srt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const qint64 from = static_cast<qint64>(i) * cueMs;
        srt += QString("%1\n%2 --> %3\n%4\n\n").arg(i + 1).arg(stamp(from), stamp(from + cueMs), lines[i]);
    }
    QFile file(made.subtitles);
    if (!file.open(QIODevice::WriteOnly) || file.write(srt.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + made.subtitles.toStdString());
    file.close();

    const QString seconds = QString::number(durationMs / 1000.0, 'f', 3);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin",
                            "-v",
                            "error",
                            "-y",
                            "-f",
                            "lavfi",
                            "-i",
                            QString("color=c=%1:size=640x360:rate=25:duration=%2").arg(colour, seconds),
                            "-i",
                            made.subtitles,
                            "-map",
                            "0",
                            "-map",
                            "1",
                            "-c:v",
                            "libx264",
                            "-preset",
                            "ultrafast",
                            "-pix_fmt",
                            "yuv420p",
                            "-c:s",
                            "srt",
                            "-metadata:s:s:0",
                            "title=" + title,
                            made.clip});
    // The clip is the run's input: nothing goes on until it is there.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg: " + ffmpeg.readAllStandardError().toStdString());
    return made;
}

}  // namespace testenv
