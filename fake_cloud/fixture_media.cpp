/*
 * Fills a media folder with generated test clips and preview sheets, leaving files already there
 * alone. ensureFixtureMedia creates the folder, has makeClip run ffmpeg for what
 * missingFixtureClips reports, then draws the sheets if either is absent. The folder is the state
 * that concurrent runs share, so success means that the final name exists, whichever process put
 * it there. The sheet colours exist twice, as ffmpeg expressions and in spriteFrameColour, and the
 * two must change together.
 */
#include "fake_cloud/fixture_media.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace fake_cloud {

// Built on the first call and kept until the program ends, so the reference stays valid. Changing
// a row does not remake a file already in the folder, since presence is judged by name alone.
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
        {"drive_long.mp4", 320, 180, 61},
    };
    return clips;
}

namespace {

// The colour of frame N, as ffmpeg's expressions compute it (see spriteFrameColour).
constexpr const char* kSheetRed = "mod(N*67,256)";
constexpr const char* kSheetGreen = "mod(N*131+40,256)";
constexpr const char* kSheetBlue = "mod(N*29+80,256)";
constexpr int kSheetColumns = 5;
constexpr int kSheetRows = 7;

bool makeClip(const QDir& dir, const FixtureClip& clip) {
    // Written under a name of this process, then renamed: a concurrent run never sees
    // half a file under the clip's name.
    const QString tmp =
        dir.filePath(QString("%1.%2.part.mp4").arg(clip.name).arg(QCoreApplication::applicationPid()));
    const QString seconds = QString::number(clip.seconds);
    QStringList args = {"-hide_banner", "-loglevel", "error", "-y"};
    // The picture has to be the first input: ffmpeg numbers inputs in the order given, and the
    // maps below count on it.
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
        // For dub_super.mkv the picture is input 0 and the tones are 1 and 2. Explicit maps are
        // needed because ffmpeg by default keeps one sound stream out of several.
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
    // Blocks until ffmpeg ends; a negative result, when it cannot start or crashes, counts as
    // failure too.
    if (QProcess::execute("ffmpeg", args) != 0) {
        QFile::remove(tmp);
        return false;
    }
    const QString target = dir.filePath(clip.name);
    // QFile::rename does not overwrite: if another run got there first, this copy is dropped and
    // the clip still counts as made.
    if (!QFile::rename(tmp, target)) QFile::remove(tmp);
    return QFile::exists(target);
}

// The preview sprite sheets of "drive_long": one 160 × 90 frame per second of its 61,
// five to a row, 35 to a sheet, each frame a colour of its own with its number, so a
// grab of a preview tells which frame it shows.
bool makeSpriteSheets(const QDir& dir) {
    const QString pattern =
        dir.filePath(QString("drive_long_sprite_%d.%1.part.png").arg(QCoreApplication::applicationPid()));
    // Frames 0 to 34 fill sheet 1 and 35 to 60 sheet 2, whose last nine cells stay blank. The
    // quotes keep the commas inside mod() from splitting the filter chain.
    const QStringList args = {"-hide_banner",
                              "-loglevel",
                              "error",
                              "-y",
                              "-f",
                              "lavfi",
                              "-i",
                              "color=c=black:s=160x90:r=1:d=61",
                              "-vf",
                              QString("geq=r='%1':g='%2':b='%3',tile=%4x%5")
                                  .arg(kSheetRed, kSheetGreen, kSheetBlue)
                                  .arg(kSheetColumns)
                                  .arg(kSheetRows),
                              "-frames:v",
                              "2",
                              "-start_number",
                              "1",
                              pattern};
    if (QProcess::execute("ffmpeg", args) != 0) return false;
    bool ok = true;
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const QString part = QString(pattern).replace("%d", QString::number(sheet));
        const QString target = dir.filePath(QString("drive_long_sprite_%1.png").arg(sheet));
        if (!QFile::rename(part, target)) QFile::remove(part);
        ok = QFile::exists(target) && ok;
    }
    return ok;
}

bool spriteSheetsMissing(const QDir& dir) {
    return !QFile::exists(dir.filePath("drive_long_sprite_1.png")) ||
           !QFile::exists(dir.filePath("drive_long_sprite_2.png"));
}

}  // namespace

// Frame 4 gives red 268 % 256 = 12, green 564 % 256 = 52 and blue 196. Red alone repeats only
// after 256 frames, so the 61 frames all differ.
QColor spriteFrameColour(int frame) {
    return {(frame * 67) % 256, (frame * 131 + 40) % 256, (frame * 29 + 80) % 256};
}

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
    // makeClip stands before ok so that one failure does not keep the remaining clips from being
    // tried.
    for (const auto& clip : missingFixtureClips(mediaDir)) ok = makeClip(dir, clip) && ok;
    if (spriteSheetsMissing(dir)) ok = makeSpriteSheets(dir) && ok;
    return ok;
}

}  // namespace fake_cloud
