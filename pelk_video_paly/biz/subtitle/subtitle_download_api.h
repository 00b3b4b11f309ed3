#pragma once

#include <optional>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// Where a subtitle file of the cloud can be fetched from. Without `url` the cloud gave
// no address; `code` and `replyText` then say why ("40200" when no code came back).
struct FileDownloadInfo {
    FileDownloadInfo() {}  // NOLINT: user-provided on purpose (coroutine frames)
    std::optional<std::string> url;
    std::optional<std::string> md5;
    std::string code = "40200";
    std::string replyText;
};

// Asks the cloud for the download address of a file. Never fails: every failure is
// an info without an address.
[[nodiscard]] toolkit::Task<FileDownloadInfo> getFileDownloadInfo(std::string fid);

// getFileDownloadInfo with its monitoring record: a success when an address came
// back, else a failure naming the cloud's code.
[[nodiscard]] toolkit::Task<FileDownloadInfo> subtitleFileDownloadInfo(std::string fid);

// Fetches `url` into `localPath` with the shell's cookies; true when the cloud
// answered 200 and the file was written. Fails with the request's error.
[[nodiscard]] toolkit::Task<bool> downloadFile(std::string url, std::string localPath);

// downloadFile with its monitoring record; any failure is false.
[[nodiscard]] toolkit::Task<bool> subtitleFileDownload(std::string fid, std::string url,
                                                       std::string localPath, bool isSup);

}  // namespace pelk
