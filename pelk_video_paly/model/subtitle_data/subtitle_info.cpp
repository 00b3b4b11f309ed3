#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"

#include "pelk_video_paly/utils/common_util.h"

namespace pelk {

std::string SubtitleInfo::uniqueId() {
    if (!m_uniqueId) m_uniqueId = fid ? *fid : CommonUtil::generateMd5(filePath ? *filePath : displayName());
    return *m_uniqueId;
}

std::string SubtitleInfo::displayName() const {
    const std::string name = title ? *title : fileName.value_or("");
    return name.empty() ? "unknown" : name;
}

}  // namespace pelk
