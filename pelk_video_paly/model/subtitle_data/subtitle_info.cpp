#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace pelk {
namespace {
std::string md5Hex(const std::string& text) {
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}
}  // namespace

std::string SubtitleInfo::uniqueId() {
    if (!m_uniqueId) m_uniqueId = fid ? *fid : md5Hex(filePath ? *filePath : displayName());
    return *m_uniqueId;
}

std::string SubtitleInfo::displayName() const {
    const std::string name = title ? *title : fileName.value_or("");
    return name.empty() ? "unknown" : name;
}

}  // namespace pelk
