#include "pelk_video_paly/utils/launch_number.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "pelk_video_paly/args.h"

namespace pelk {

std::optional<double> launchNumber(const std::string& key) {
    const auto text = args().get(key);
    if (!text) return std::nullopt;
    bool ok = false;
    const double value = QString::fromStdString(*text).toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<int> launchSize(const std::string& key, int limit) {
    const auto value = launchNumber(key);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    // Compared as doubles first: a value past what an int holds is never cast as it is.
    return static_cast<int>(std::clamp(*value, 1.0, static_cast<double>(std::max(limit, 1))));
}

}  // namespace pelk
