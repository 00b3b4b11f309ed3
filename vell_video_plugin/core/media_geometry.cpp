/*
 * Works out how large a video's texture is and where it sits in its box, and formats the kit's
 * time label. For a texture, getAspectRatio picks a ratio, applyAspectRatio fits a child of that
 * ratio into the box, and getTxSize scales this child by the fit's factor. getTxOffset then takes
 * the finished size and centres it. The functions keep no state, so the result depends on the
 * arguments alone.
 */
#include "vell_video_plugin/core/media_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vell {

// std::clamp requires minWidth <= maxWidth; the caller must keep the bounds in order.
double BoxConstraints::constrainWidth(double w) const {
    return std::clamp(w, minWidth, maxWidth);
}
double BoxConstraints::constrainHeight(double h) const {
    return std::clamp(h, minHeight, maxHeight);
}

// Fractions of a second are cut off, not rounded: 3,725,900 ms is 3725 s, which gives "1:02:05",
// and 59,999 ms gives "00:59".
std::string duration2String(Duration duration) {
    const auto totalMs = inMilliseconds(duration);
    if (totalMs < 0) return "-: negtive";
    const auto totalSeconds = totalMs / 1000;
    const auto minutes = (totalSeconds / 60) % 60;
    const auto secs = totalSeconds % 60;
    const auto hours = totalSeconds / 3600;
    char text[48];
    if (hours < 1)
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes),
                      static_cast<long long>(secs));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(secs));
    return text;
}

// A given ratio wins, and an infinite one means the box's own ratio. An absent or negative one
// falls back to the video's size, then to 1.0 while that size is unknown or not positive.
double getAspectRatio(const BoxConstraints& constraints, std::optional<double> ratio,
                      std::optional<Size> videoSize) {
    // A NaN ratio compares false with 0, so it counts as "not negative" and passes through.
    if (ratio && !(*ratio < 0)) {
        if (std::isinf(*ratio)) return constraints.maxWidth / constraints.maxHeight;
        return *ratio;
    }
    if (!videoSize || !(videoSize->width > 0) || !(videoSize->height > 0)) return 1.0;
    return videoSize->width / videoSize->height;
}

// Width leads when it is bounded, and the height follows from the ratio. A 300x100 box with ratio
// 2 first gives 300x150; the height is too large, so it becomes 100 and the width 200.
Size applyAspectRatio(const BoxConstraints& original, double ratio) {
    const auto c = original.loosen();
    double width = 0;
    double height = 0;
    if (std::isfinite(c.maxWidth)) {
        width = c.maxWidth;
        height = width / ratio;
    } else {
        height = c.maxHeight;
        width = height * ratio;
    }
    if (width > c.maxWidth) {
        width = c.maxWidth;
        height = width / ratio;
    }
    if (height > c.maxHeight) {
        height = c.maxHeight;
        width = height * ratio;
    }
    if (width < c.minWidth) {
        width = c.minWidth;
        height = width / ratio;
    }
    if (height < c.minHeight) {
        height = c.minHeight;
        width = height * ratio;
    }
    return {c.constrainWidth(width), c.constrainHeight(height)};
}

Size getTxSize(const BoxConstraints& constraints, const VideoTextureFit& fit, std::optional<Size> videoSize) {
    const auto child = applyAspectRatio(constraints, getAspectRatio(constraints, fit.aspectRatio, videoSize));
    const double f = fit.sizeFactor;
    double factor = f;
    // Negative factors select a mode by range: between -1 and 0 the child covers the box, between
    // -2 and -1 it fills the width, between -3 and -2 it fills the height. Other values multiply
    // the child as they are.
    if (f > -1 && f < 0)
        factor = std::max(constraints.maxWidth / child.width, constraints.maxHeight / child.height);
    else if (f > -2 && f < -1)
        factor = constraints.maxWidth / child.width;
    else if (f > -3 && f < -2)
        factor = constraints.maxHeight / child.height;
    return {std::ceil(child.width * factor), std::ceil(child.height * factor)};
}

// A texture larger than the box gets a negative offset: 400 wide in a 300 box starts at -50, so
// both sides overhang equally.
Offset getTxOffset(const BoxConstraints& constraints, Size textureSize) {
    const double freeWidth = constraints.constrainWidth(constraints.maxWidth) - textureSize.width;
    const double freeHeight = constraints.constrainHeight(constraints.maxHeight) - textureSize.height;
    return {freeWidth / 2, freeHeight / 2};
}

}  // namespace vell
