#include "fake_cloud/fixture_media.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace fake_cloud {

const std::vector<FixtureClip>& fixtureClips() {
    static const std::vector<FixtureClip> clips = {
        {"sample.mp4", 320, 180, 10},
        {"drive_super.mp4", 640, 360, 4},
        {"drive_high.mp4", 320, 180, 4},
        {"drive_other.mp4", 320, 180, 3},
        {"album_a.m4a", 0, 0, 3},
        {"album_b.m4a", 0, 0, 3},
        {"album_c.m4a", 0, 0, 4},
        {"album_d.m4a", 0, 0, 3},
        {"album_e.m4a", 0, 0, 3},
        {"dub_super.mkv", 640, 360, 10, true},
        {"dub_high.mkv", 320, 180, 10, true},
    };
    return clips;
}

namespace {

bool makeClip(const QDir& dir, const FixtureClip& clip) {
    // Written under a name of this process, then renamed: a concurrent run never sees
    // half a file under the clip's name.
    const QString tmp =
        dir.filePath(QString("%1.%2.part.mp4").arg(clip.name).arg(QCoreApplication::applicationPid()));
    const QString seconds = QString::number(clip.seconds);
    QStringList args = {"-hide_banner", "-loglevel", "error", "-y"};
    if (clip.width > 0) {
        args << "-f"
             << "lavfi"
             << "-i"
             << QString("testsrc2=size=%1x%2:rate=25:duration=%3")
                    .arg(clip.width)
                    .arg(clip.height)
                    .arg(seconds);
    }
    args << "-f"
         << "lavfi"
         << "-i" << QString("sine=frequency=440:duration=%1").arg(seconds);
    if (clip.dubbed) {
        const int firstSound = clip.width > 0 ? 1 : 0;
        args << "-f"
             << "lavfi"
             << "-i" << QString("sine=frequency=660:duration=%1").arg(seconds);
        if (clip.width > 0) args << QStringList{"-map", "0:v"};
        args << QStringList{"-map",
                            QString("%1:a").arg(firstSound),
                            "-map",
                            QString("%1:a").arg(firstSound + 1),
                            "-metadata:s:a:0",
                            "language=eng",
                            "-metadata:s:a:0",
                            "title=English",
                            "-metadata:s:a:1",
                            "language=jpn",
                            "-metadata:s:a:1",
                            "title=Japanese"};
    }
    if (clip.width > 0) {
        args << "-c:v"
             << "libx264"
             << "-preset"
             << "ultrafast"
             << "-pix_fmt"
             << "yuv420p";
    }
    args << "-c:a"
         << "aac"
         << "-shortest";
    // Matroska keeps the sound tracks' titles, which MP4 would drop.
    if (clip.dubbed)
        args << QStringList{"-f", "matroska", tmp};
    else
        args << QStringList{"-movflags", "+faststart", "-f", "mp4", tmp};
    if (QProcess::execute("ffmpeg", args) != 0) {
        QFile::remove(tmp);
        return false;
    }
    const QString target = dir.filePath(clip.name);
    if (!QFile::rename(tmp, target)) QFile::remove(tmp);
    return QFile::exists(target);
}

}  // namespace

std::vector<FixtureClip> missingFixtureClips(const QString& mediaDir) {
    const QDir dir(mediaDir);
    std::vector<FixtureClip> missing;
    for (const auto& clip : fixtureClips()) {
        if (!QFile::exists(dir.filePath(clip.name))) missing.push_back(clip);
    }
    return missing;
}

bool ensureFixtureMedia(const QString& mediaDir) {
    QDir dir(mediaDir);
    if (!dir.mkpath(".")) return false;
    bool ok = true;
    for (const auto& clip : missingFixtureClips(mediaDir)) ok = makeClip(dir, clip) && ok;
    return ok;
}

}  // namespace fake_cloud
