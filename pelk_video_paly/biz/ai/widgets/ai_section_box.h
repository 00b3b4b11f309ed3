#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "pelk_video_paly/biz/ai/ai_task.h"

namespace pelk {

class ExposureWidget;

// The body of one AI summary section, following its task: nothing while there is no
// task, an empty box while it does not exist yet, the loading row while it runs, the
// message row when it failed (with a retry) or is not supported, and the section's own
// content once it succeeded. The section keeps one box for its life and hands it each
// new task: the exposure wrapper is made once with the box, so a section reports its
// exposure once while it stays built, whatever its task goes through.
class AiSectionBox : public QWidget {
    Q_OBJECT
public:
    enum class Body { none, empty, loading, badCase, content };

    // `content` is the section's view of a finished task; the box owns it.
    explicit AiSectionBox(QWidget* content, QWidget* parent = nullptr);

    // A rebuild with the task as it stands now (`buildSecionBox`).
    void setTask(std::shared_ptr<const AITask> task);
    // The chapters task: its exposure carries the number of chapters.
    void setTask(std::shared_ptr<const AISectionSummaryTask> task);

    Body body() const { return m_body; }
    // The loading or message row on show, else null.
    QWidget* row() const { return m_row; }
    QWidget* content() const { return m_content; }
    const std::shared_ptr<const AITask>& task() const { return m_task; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The body changed, or the content asks for another height.
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(std::shared_ptr<const AITask> task, int sectionNum);
    void reportExposure();
    void layoutBody();

    ExposureWidget* m_exposure;
    QWidget* m_holder;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_row;
    std::shared_ptr<const AITask> m_task;
    int m_sectionNum = 0;
    Body m_body = Body::none;
};

}  // namespace pelk
