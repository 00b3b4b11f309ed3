#pragma once

#include <optional>
#include <string>

namespace pelk {

// The HDR state of the current video as the engine last reported it.
struct HDRMode {
    std::optional<bool> switchRequestHDR = false;
    std::optional<bool> contentSupportHDR = false;
    // The display supports HDR and the remote switch allows the enhancement.
    bool deviceSupportHDR = false;
    std::optional<bool> playingInHDR = false;
    std::optional<bool> readyForHDR = false;
    // The first-use hint may be shown (the user setting's copy).
    bool enableShowHDRTips = false;

    // The content and the display both support HDR.
    bool isHDR() const { return contentSupportHDR.value_or(false) && deviceSupportHDR; }
    bool shouldPlayingInHDR() const { return switchRequestHDR.value_or(false) && isHDR(); }
    // "success", "error" or empty (no rendering mode reported): what a switch came to,
    // for its statistic.
    std::string switchResult() const;
    // "1" or "0", as the statistics send `isHDR`.
    std::string hdrQualified() const { return isHDR() ? "1" : "0"; }
    // The monitoring records' form; the hint flag is not part of it.
    std::string toString() const;

    bool operator==(const HDRMode&) const = default;
};

}  // namespace pelk
