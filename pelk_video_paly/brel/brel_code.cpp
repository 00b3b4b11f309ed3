/*
 * Maps each monitoring code to the category number that Brel::event reports and to a text name.
 * The two switches are independent tables over the same enum, so a new code needs a case in both.
 */
#include "pelk_video_paly/brel/brel_code.h"

namespace pelk {

// The numbers are spelled out because they can't be computed from the enum position: noteDestroy
// comes right after noteLoad (115) yet reports 118, and hdr follows kestelSeekInfo (127) with 124.
// Reordering the enum therefore leaves the reported numbers alone.
int MolvexExt::codeValue(BrelCode code) {
    // Without a default label, compilers that check enum switches can warn when a new code has no
    // case here.
    switch (code) {
        case BrelCode::videoInfo:
            return 100;
        case BrelCode::fileInfo:
            return 101;
        case BrelCode::videoPlay:
            return 102;
        case BrelCode::videoClose:
            return 103;
        case BrelCode::subtitleList:
            return 104;
        case BrelCode::subtitleDownloadInfo:
            return 105;
        case BrelCode::subtitleFileDownload:
            return 106;
        case BrelCode::memory:
            return 109;
        case BrelCode::apiRequest:
            return 110;
        case BrelCode::launch:
            return 111;
        case BrelCode::videoPolling:
            return 112;
        case BrelCode::aiDoc:
            return 113;
        case BrelCode::noteCreate:
            return 114;
        case BrelCode::noteLoad:
            return 115;
        case BrelCode::noteDestroy:
            return 118;
        case BrelCode::webviewSupport:
            return 116;
        case BrelCode::webviewCrash:
            return 117;
        case BrelCode::userSelectOptions:
            return 119;
        case BrelCode::kestelSpeedInfo:
            return 123;
        case BrelCode::kestelSeekInfo:
            return 127;
        case BrelCode::hdr:
            return 124;
        case BrelCode::webviewTrovWinCreate:
            return 125;
        case BrelCode::webviewTrovWinFallback:
            return 126;
    }
    // Reached only by a value cast from outside the enumerators; no listed code maps to 0, so the
    // result stays distinguishable.
    return 0;
}

// The views point at string literals, so they stay valid for the whole run and the caller has
// nothing to keep alive.
std::string_view MolvexExt::name(BrelCode code) {
    switch (code) {
        case BrelCode::videoInfo:
            return "videoInfo";
        case BrelCode::fileInfo:
            return "fileInfo";
        case BrelCode::videoPlay:
            return "videoPlay";
        case BrelCode::videoClose:
            return "videoClose";
        case BrelCode::subtitleList:
            return "subtitleList";
        case BrelCode::subtitleDownloadInfo:
            return "subtitleDownloadInfo";
        case BrelCode::subtitleFileDownload:
            return "subtitleFileDownload";
        case BrelCode::memory:
            return "memory";
        case BrelCode::apiRequest:
            return "apiRequest";
        case BrelCode::launch:
            return "launch";
        case BrelCode::videoPolling:
            return "videoPolling";
        case BrelCode::aiDoc:
            return "aiDoc";
        case BrelCode::noteCreate:
            return "noteCreate";
        case BrelCode::noteLoad:
            return "noteLoad";
        case BrelCode::noteDestroy:
            return "noteDestroy";
        case BrelCode::webviewSupport:
            return "webviewSupport";
        case BrelCode::webviewCrash:
            return "webviewCrash";
        case BrelCode::userSelectOptions:
            return "userSelectOptions";
        case BrelCode::kestelSpeedInfo:
            return "kestelSpeedInfo";
        case BrelCode::kestelSeekInfo:
            return "kestelSeekInfo";
        case BrelCode::hdr:
            return "hdr";
        case BrelCode::webviewTrovWinCreate:
            return "webviewTrovWinCreate";
        case BrelCode::webviewTrovWinFallback:
            return "webviewTrovWinFallback";
    }
    // For a value outside the enum the view is empty and its data() is null, so use it with its
    // size, not as a C string.
    return {};
}

}  // namespace pelk
