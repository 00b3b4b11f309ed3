#pragma once

#include <QString>

namespace testmedia {

// Media made by ffmpeg before the tests run (a CTest fixture), in the build's folder: a 3 s 1280x720 H.264
// clip with two titled audio tracks (English, Japanese), an .srt beside it, a short HDR-tagged clip, a short
// clip without sound, a short sound without picture and a file that is not media.
struct Clips {
    QString folder;
    QString clip;
    QString subtitles;
    QString notMedia;
    // A second of video tagged as HDR (PQ transfer, BT.2020).
    QString hdrClip;
    // A second of 1280x720 video and no audio track: with nothing else to play, mpv ends
    // such a file when its video output fails.
    QString silentClip;
    // Two seconds of sound and no picture.
    QString audioOnly;
    // A second of 320x180 in the one colour kColourClipColour.
    QString colourClip;
};
const Clips& clips();

inline constexpr int kClipMs = 3000;
inline constexpr int kClipWidth = 1280;
inline constexpr int kClipHeight = 720;
inline constexpr unsigned kColourClipColour = 0xe03010;

}  // namespace testmedia
