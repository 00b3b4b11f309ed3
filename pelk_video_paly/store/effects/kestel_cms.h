#pragma once

namespace pelk {

// The engine's remote switches, each read once per process at its first use.
struct KestelCMS {
    static bool enableAudioMaxVolume();
    static bool enableAudioNormalizer();
    static bool enableReuseDLTask();
    static bool enableHdr();
    static bool enablePreciseSeek();
    // Read from the HDR blacklist key: "on" means this machine may enhance.
    static bool enableHDREnhancement();
};

}  // namespace pelk
