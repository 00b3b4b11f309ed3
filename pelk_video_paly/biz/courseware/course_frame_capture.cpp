/*
 * Makes a unique JPEG path in the capture folder and has the player write its current frame there.
 * A path is handed out only once the engine reports success and the file exists; the other endings
 * give nothing.
 */
#include "pelk_video_paly/biz/courseware/course_frame_capture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <exception>

#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

struct CaptureCounter {
    std::uint64_t next = 0;
};

// "ab_12-c" stays as it is, while "../a" or an empty id fails the pattern and becomes a hash.
std::string fileStem(const std::string& fid) {
    static const QRegularExpression plain("^[A-Za-z0-9_-]+$");
    if (plain.match(QString::fromStdString(fid)).hasMatch()) return fid;
    return CommonUtil::generateMd5(fid);
}

}  // namespace

std::optional<QString> newFrameCaptureFile(const std::string& fid, std::int64_t startMs) {
    const auto folder = appPath().capturePath();
    if (!folder) return std::nullopt;
    const QDir dir(QString::fromStdString(*folder));
    if (!dir.mkpath(".")) return std::nullopt;
    auto& counter = toolkit::Singleton<CaptureCounter>::instance();
    // The counter separates captures of the same video and time within one run; the uuid keeps
    // them apart from files of earlier runs.
    const std::string name = fileStem(fid) + "-" + std::to_string(startMs) + "-" +
                             std::to_string(++counter.next) + "-" + CommonUtil::uuid() + ".jpg";
    return dir.filePath(QString::fromStdString(name));
}

toolkit::Task<std::optional<QString>> captureCurrentFrame(std::string fid, std::int64_t startMs) {
    const auto file = newFrameCaptureFile(fid, startMs);
    if (!file) co_return std::nullopt;
    bool written = false;
    try {
        const std::string path = file->toStdString();
        written = co_await videoManager().getCurrentVideoFrame(path);
    } catch (const std::exception&) {
        // No player, or the engine refused: no frame.
    }
    // The engine's answer alone is not enough: the file must be there as well. The remove clears a
    // partly written file and does no harm when there is none.
    if (!written || !QFile::exists(*file)) {
        QFile::remove(*file);
        co_return std::nullopt;
    }
    co_return file;
}

}  // namespace pelk
