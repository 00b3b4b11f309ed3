/*
 * Captures the playing frame to a temporary file and returns its content as a data URI.
 */
#include "pelk_video_paly/biz/note/note_frame.h"

#include <QFile>

#include "pelk_video_paly/biz/courseware/course_frame_capture.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

toolkit::Task<std::string> getVideoFrameBase64String() {
    const std::string fid = store().state().note.fid;
    // The position has whole-second precision: second 83 becomes 83000 ms.
    const std::int64_t startMs = videoManager().positionInSeconds() * 1000;
    const std::optional<QString> path = co_await captureCurrentFrame(fid, startMs);
    if (!path) co_return std::string();
    QFile file(*path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    file.close();
    // Removed before the content is checked, so a file that is empty or could not be read is
    // deleted too.
    QFile::remove(*path);
    if (bytes.isEmpty()) co_return std::string();
    co_return "data:image/jpeg;base64," + bytes.toBase64().toStdString();
}

}  // namespace pelk
