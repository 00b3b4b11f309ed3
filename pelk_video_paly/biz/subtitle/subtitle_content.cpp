#include "pelk_video_paly/biz/subtitle/subtitle_content.h"

#include <QFileInfo>

#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

void checkFilePath(SubtitleInfo& subtitle) {
    if (subtitle.filePath && !subtitle.filePath->empty()) return;
    if (!subtitle.cacheDir || !subtitle.fileName) return;
    const QString name = QFileInfo(QString::fromStdString(*subtitle.fileName)).fileName();
    if (name.isEmpty() || name == "." || name == "..") return;
    subtitle.filePath = *subtitle.cacheDir + "/" + name.toStdString();
}

void handleLoadSubtitleContent(const SubtitleInfoPtr& subtitle) {
    const bool hasText = subtitle->content && !subtitle->content->empty();
    const bool hasFile =
        subtitle->filePath && QFileInfo(QString::fromStdString(*subtitle->filePath)).isFile();
    if (hasText || hasFile) {
        videoManager().handleAddSubtitle(subtitle);
    } else {
        videoManager().handleLoadSubtitleFaild();
    }
}

}  // namespace pelk
