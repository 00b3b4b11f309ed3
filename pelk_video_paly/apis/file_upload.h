#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/apis/cancel_token.h"
#include "pelk_video_paly/apis/upload_pre_data.h"
#include "toolkit/async/task.h"

class QHttpMultiPart;

namespace pelk {

enum class UploadFileStatus { canceled, success, failed };

struct UploadFileResult {
    std::optional<std::string> fid;
    std::optional<std::int64_t> code;
    UploadFileStatus status = UploadFileStatus::failed;

    static UploadFileResult success(std::string fid);
    static UploadFileResult canceled();
    static UploadFileResult failed(std::optional<std::int64_t> code);
    bool isSuccess() const { return status == UploadFileStatus::success && fid && !fid->empty(); }
};

struct FileCheckSumResult {
    std::string md5;   // 32 lower-case hex digits
    std::string sha1;  // 40 lower-case hex digits
    std::int64_t size = 0;
};

// Both digests from one pass over the file; nothing when it does not exist.
std::optional<FileCheckSumResult> checkFileSum(const QString& path);

// The object-storage form of a pre-request's answer: a multipart body with the text
// fields in order and the file last. Throws toolkit::TypeError when the callback text
// has a character outside Latin-1.
QHttpMultiPart* buildUploadForm(const UploadPreData& pre, const QString& filePath);

// The object storage is reached over https only (plain http to a loopback test host
// aside), and never waits longer than this for it.
inline constexpr std::int64_t kStorageTimeoutMs = 60000;

// Uploads a local file into the cloud drive: pre-request, object-storage form POST,
// finish. Never fails: every outcome is a result.
[[nodiscard]] toolkit::Task<UploadFileResult> formUploadFile(QString filePath, CancelToken cancelToken,
                                                             std::string fileName, Json extra);
// A courseware screenshot, into the course's folder.
[[nodiscard]] toolkit::Task<UploadFileResult> uploadCourseImage(QString filePath, std::string courseId,
                                                                std::string videoFid,
                                                                CancelToken cancelToken);

}  // namespace pelk
