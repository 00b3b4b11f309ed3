#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "pelk_video_paly/biz/ai/ai_task.h"

class QLabel;

namespace pelk {

class RotateLoadingImage;

// The texts and the row height a section shows for its task while it has no content.
struct AiSectionTexts {
    QString loading;
    QString notSupported;
    int rowHeight = 94;
};
AiSectionTexts aiSectionTexts(AITaskType type);

// A task still running: the turning loading image above the text, centred in a box of
// the section's row height.
class AiSectionLoading : public QWidget {
    Q_OBJECT
public:
    AiSectionLoading(const QString& text, int height, std::optional<QColor> background = std::nullopt,
                     QWidget* parent = nullptr);

    QString text() const;
    RotateLoadingImage* image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
    RotateLoadingImage* m_image;
    std::optional<QColor> m_background;
};

// A task that failed or is not supported: the tip icon, the text and, for a failed
// task, the link "立即重试", centred in one row.
class AiSectionBadCase : public QWidget {
    Q_OBJECT
public:
    AiSectionBadCase(const QString& text, int height, bool showRetry, std::shared_ptr<const AITask> task,
                     QWidget* parent = nullptr);

    QString text() const;
    // The retry link, shown only for a failed task.
    QLabel* retry() const { return m_retry; }

private:
    QLabel* m_text;
    QLabel* m_retry = nullptr;
};

}  // namespace pelk
