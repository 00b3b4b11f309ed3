#pragma once

#include <string_view>

namespace pelk {

// Business areas of the monitoring records, in declaration order. The category
// numbers are not in that order and leave gaps.
enum class BrelCode {
    videoInfo,
    fileInfo,
    videoPlay,
    videoClose,
    subtitleList,
    subtitleDownloadInfo,
    subtitleFileDownload,
    memory,
    apiRequest,
    launch,
    videoPolling,
    aiDoc,
    noteCreate,
    noteLoad,
    noteDestroy,
    webviewSupport,
    webviewCrash,
    userSelectOptions,
    kestelSpeedInfo,
    kestelSeekInfo,
    hdr,
    webviewTrovWinCreate,
    webviewTrovWinFallback,
};

struct MolvexExt {
    // The category number reported for the code.
    static int codeValue(BrelCode code);
    // The value's own name, for log lines.
    static std::string_view name(BrelCode code);
};

}  // namespace pelk
