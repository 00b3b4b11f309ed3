#include "tests/plugins/mpv_engine/test_media.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace testmedia {

namespace {

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void runFfmpeg(const QStringList& args) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    // Waiting on the child process, once per test process: it is the test's input.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
}

void makeClip(const QString& path) {
    const QStringList args{"-v",
                           "error",
                           "-y",
                           "-f",
                           "lavfi",
                           "-i",
                           "testsrc2=size=1280x720:rate=25:duration=3",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=frequency=440:duration=3",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=frequency=880:duration=3",
                           "-map",
                           "0",
                           "-map",
                           "1",
                           "-map",
                           "2",
                           "-c:v",
                           "libx264",
                           "-preset",
                           "ultrafast",
                           "-pix_fmt",
                           "yuv420p",
                           "-c:a",
                           "aac",
                           "-metadata:s:a:0",
                           "language=eng",
                           "-metadata:s:a:0",
                           "title=English",
                           "-metadata:s:a:1",
                           "language=jpn",
                           "-metadata:s:a:1",
                           "title=Japanese",
                           path};
    runFfmpeg(args);
}

QStringList videoOnly(const char* source) {
    return {"-v",   "error",   "-y",      "-f",        "lavfi",    "-i",     source,
            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
}

void makeSilentClip(const QString& path) {
    runFfmpeg(videoOnly("testsrc2=size=1280x720:rate=25:duration=1") << path);
}

void makeHdrClip(const QString& path) {
    runFfmpeg(videoOnly("testsrc2=size=320x180:rate=25:duration=1") << QStringList{
                  "-color_trc", "smpte2084", "-color_primaries", "bt2020", "-colorspace", "bt2020nc", path});
}

}  // namespace

const Clips& clips() {
    static std::unique_ptr<QTemporaryDir> dir;
    static Clips made;
    if (dir) return made;
    dir = std::make_unique<QTemporaryDir>();
    const QDir folder(dir->path());
    made.folder = folder.path();
    made.clip = folder.filePath("clip.mkv");
    made.subtitles = folder.filePath("clip.srt");
    made.notMedia = folder.filePath("notes.mp4");
    made.hdrClip = folder.filePath("hdr.mkv");
    made.silentClip = folder.filePath("silent.mp4");
    made.audioOnly = folder.filePath("sound.m4a");
    makeClip(made.clip);
    makeHdrClip(made.hdrClip);
    makeSilentClip(made.silentClip);
    runFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=2", made.audioOnly});
    writeText(
        made.subtitles,
        "1\n00:00:00,000 --> 00:00:01,500\nFirst line\n\n2\n00:00:01,500 --> 00:00:03,000\nSecond line\n");
    writeText(made.notMedia, "these are notes, not a video\n");
    return made;
}

}  // namespace testmedia
