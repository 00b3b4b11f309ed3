#include "tests/plugins/mpv_engine/test_media.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace testmedia {

namespace {

// Made before the tests by the CTest fixture (scripts/make-test-media.sh); a test binary
// started by hand runs the same script once, as a child of the process.
QString mediaFolder() {
    const QString folder = QString::fromUtf8(PELK_TEST_MEDIA_DIR);
    if (QFile::exists(QDir(folder).filePath(".done-2"))) return folder;
    QProcess script;
    script.start("bash", {QString::fromUtf8(PELK_TEST_MEDIA_SCRIPT), folder});
    // Waiting on the child process, once per test process: it is the test's input.
    if (!script.waitForFinished(120000) || script.exitCode() != 0)
        throw std::runtime_error("making the test media failed: " +
                                 script.readAllStandardError().toStdString());
    return folder;
}

}  // namespace

const Clips& clips() {
    static Clips made;
    if (!made.folder.isEmpty()) return made;
    const QDir folder(mediaFolder());
    made.clip = folder.filePath("clip.mkv");
    made.subtitles = folder.filePath("clip.srt");
    made.notMedia = folder.filePath("notes.mp4");
    made.hdrClip = folder.filePath("hdr.mkv");
    made.silentClip = folder.filePath("silent.mp4");
    made.audioOnly = folder.filePath("sound.m4a");
    made.colourClip = folder.filePath("colour.mp4");
    made.folder = folder.path();
    return made;
}

}  // namespace testmedia
