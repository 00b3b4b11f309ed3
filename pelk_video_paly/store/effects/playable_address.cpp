#include "pelk_video_paly/store/effects/playable_address.h"

#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/log_category.h"
#include "toolkit/core/redact.h"

namespace pelk {

bool isPlayableAddress(const std::string& url, const MediaSource& source) {
    if (CommonUtil::isNetworlUrl(url)) return true;
    return source.filePath && !source.filePath->empty() && url == *source.filePath;
}

void logRefusedAddress(const std::string& url) {
    qCWarning(lcPlayback, "not opened: %s is neither a web address nor the shell's file",
              toolkit::redact(url).c_str());
}

}  // namespace pelk
