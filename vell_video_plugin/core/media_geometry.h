#pragma once

#include <limits>
#include <optional>
#include <string>

#include "vell_video_plugin/core/duration.h"

namespace vell {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Offset {
    double dx = 0;
    double dy = 0;
    bool operator==(const Offset&) const = default;
};

// The layout's bounds for a view; a maximum may be infinite.
struct BoxConstraints {
    double minWidth = 0;
    double maxWidth = kInfinity;
    double minHeight = 0;
    double maxHeight = kInfinity;

    static BoxConstraints tight(double width, double height) { return {width, width, height, height}; }
    BoxConstraints loosen() const { return {0, maxWidth, 0, maxHeight}; }
    double constrainWidth(double w) const;
    double constrainHeight(double h) const;
};

// How the texture sits in its box: always centred here.
struct VideoTextureFit {
    std::optional<double> aspectRatio;
    double sizeFactor = 1.0;
};

// The kit's time label: "mm:ss" below an hour, "h:mm:ss" from there.
std::string duration2String(Duration duration);

Size getTxSize(const BoxConstraints& constraints, const VideoTextureFit& fit, std::optional<Size> videoSize);
Offset getTxOffset(const BoxConstraints& constraints, Size textureSize);
double getAspectRatio(const BoxConstraints& constraints, std::optional<double> ratio,
                      std::optional<Size> videoSize);
Size applyAspectRatio(const BoxConstraints& constraints, double ratio);

}  // namespace vell
