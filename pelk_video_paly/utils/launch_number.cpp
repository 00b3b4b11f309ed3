#include "pelk_video_paly/utils/launch_number.h"

#include <QString>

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

}  // namespace pelk
