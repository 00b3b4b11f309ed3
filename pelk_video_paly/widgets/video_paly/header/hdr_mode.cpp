#include "pelk_video_paly/widgets/video_paly/header/hdr_mode.h"

namespace pelk {
namespace {

std::string text(const std::optional<bool>& value) {
    if (!value) return "null";
    return *value ? "true" : "false";
}

}  // namespace

std::string HDRMode::switchResult() const {
    // The mode is what the engine renders in. Rendering HDR is the HDR mode's success
    // whatever `readyForHDR` says, and SDR always succeeds, so only a status that
    // names no rendering mode leaves the outcome open.
    if (!playingInHDR) return {};
    return "success";
}

std::string HDRMode::toString() const {
    return "HDRMode{switchRequestHDR: " + text(switchRequestHDR) +
           ", contentSupportHDR: " + text(contentSupportHDR) +
           ", deviceSupportHDR: " + text(deviceSupportHDR) + ", playingInHDR: " + text(playingInHDR) +
           ", readyForHDR: " + text(readyForHDR) + "}";
}

}  // namespace pelk
