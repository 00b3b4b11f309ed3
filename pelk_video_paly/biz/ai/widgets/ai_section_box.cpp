/*
 * Turns the state of a task into what a section shows and how tall it is. Both `setTask` overloads
 * end in `apply`, which picks the body, replaces the row, shows or hides the content, lays
 * everything out and then emits `heightChanged`. `heightForWidth` answers from the chosen body, so
 * `m_body` and `m_row` have to be set before any measuring. Later height requests from the content
 * arrive as layout events on the holder and are passed on by the event filter.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_section_box.h"

#include <QEvent>

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_rows.h"
#include "pelk_video_paly/biz/series/exposure_widget.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

namespace {

// A null result means that `reportExposure` sends nothing, as for an unknown type.
const Stat* sectionExposureStat(AITaskType type) {
    switch (type) {
        case AITaskType::fullText:
            return &AISummaryStat::expoAsr();
        case AITaskType::fullTextAbstract:
            return &AISummaryStat::expoAbstract();
        case AITaskType::sectionSummary:
            return &AISummaryStat::expoSection();
        case AITaskType::xmind:
            return &AISummaryStat::expoMindmap();
        case AITaskType::unknown:
            break;
    }
    return nullptr;
}

// The video's arguments with the section's own, which never replace what is there.
toolkit::Json sectionExposureArgs(const AITask& task, int sectionNum) {
    // For a chapters task with 5 entries this adds `section_num` 5, unless the video's arguments
    // already carry that key; other task types get no `section_num` from here.
    toolkit::Json args = videoManager().statBizArgs();
    if (task.taskType == AITaskType::sectionSummary && !args.contains("section_num"))
        args["section_num"] = sectionNum;
    if (!args.contains("content_status")) args["content_status"] = task.taskStatusCode;
    return args;
}

}  // namespace

AiSectionBox::AiSectionBox(QWidget* content, QWidget* parent)
    : QWidget(parent), m_holder(new QWidget), m_content(content) {
    m_exposure = new ExposureWidget([this] { reportExposure(); }, m_holder, this);
    // Shown with its first task: a section without one has not been seen.
    m_exposure->hide();
    if (m_content) {
        m_content->setParent(m_holder);
        m_content->hide();
    }
    // The content asks for another height through its parent.
    m_holder->installEventFilter(this);
}

void AiSectionBox::setTask(std::shared_ptr<const AISectionSummaryTask> task) {
    // The count has to be read before the move, which leaves `task` null. A null task counts as 0.
    const int sectionNum = task ? int(task->data.size()) : 0;
    apply(std::move(task), sectionNum);
}

void AiSectionBox::setTask(std::shared_ptr<const AITask> task) {
    apply(std::move(task), 0);
}

void AiSectionBox::apply(std::shared_ptr<const AITask> task, int sectionNum) {
    m_task = std::move(task);
    m_sectionNum = sectionNum;
    Body body = Body::none;
    QString text;
    // No task is looked up as `unknown`, whose texts are empty; they go unused because the body
    // then stays `none`.
    const AiSectionTexts texts = aiSectionTexts(m_task ? m_task->taskType : AITaskType::unknown);
    if (m_task) {
        switch (m_task->taskStatus) {
            case AITaskStatus::notExist:
                body = Body::empty;
                break;
            case AITaskStatus::running:
                body = Body::loading;
                // A message that came with the task wins over the section's own text.
                text = m_task->msg.empty() ? texts.loading : QString::fromStdString(m_task->msg);
                break;
            case AITaskStatus::success:
                body = Body::content;
                break;
            case AITaskStatus::fail:
            case AITaskStatus::notSupport:
                body = Body::badCase;
                // A failed task without a message shows the same text as an unsupported one; the
                // retry link below tells them apart.
                text = m_task->msg.empty() ? texts.notSupported : QString::fromStdString(m_task->msg);
                break;
        }
    }
    // A row is made afresh for each rebuild; the content stays.
    if (m_row) {
        // Hiding takes the old row off the screen at once, while `deleteLater` destroys it from
        // the event loop, so a row whose own handler is still running is not deleted under it.
        m_row->hide();
        m_row->deleteLater();
    }
    m_row = nullptr;
    if (body == Body::loading) {
        m_row = new AiSectionLoading(text, texts.rowHeight, std::nullopt, m_holder);
    } else if (body == Body::badCase) {
        m_row = new AiSectionBadCase(text, texts.rowHeight, m_task->taskStatus == AITaskStatus::fail, m_task,
                                     m_holder);
    }
    if (m_row) m_row->show();
    if (m_content) m_content->setVisible(body == Body::content);
    m_body = body;
    // Only the first task finds the wrapper hidden; later ones leave it as it is.
    if (m_task && m_exposure->isHidden()) m_exposure->show();
    // Each rebuild of the mind map counts as a showing of its own.
    if (m_task && m_task->taskType == AITaskType::xmind) {
        videoStat().report(AISummaryStat::expoMindmap(), sectionExposureArgs(*m_task, m_sectionNum));
    }
    // The children are laid out for the present width before the signal, so a listener finds the
    // new body already in place.
    layoutBody();
    updateGeometry();
    Q_EMIT heightChanged();
}

void AiSectionBox::reportExposure() {
    if (!m_task) return;
    if (const Stat* stat = sectionExposureStat(m_task->taskType))
        videoStat().report(*stat, sectionExposureArgs(*m_task, m_sectionNum));
}

int AiSectionBox::heightForWidth(int width) const {
    switch (m_body) {
        case Body::none:
        case Body::empty:
            return 0;
        case Body::loading:
        case Body::badCase:
            // The row fixed its height in its constructor, so the answer does not depend on the
            // width.
            return m_row ? m_row->height() : 0;
        case Body::content:
            if (!m_content) return 0;
            // Content that cannot trade width for height is asked for its size hint instead.
            return m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                                  : m_content->sizeHint().height();
    }
    return 0;
}

QSize AiSectionBox::sizeHint() const {
    return {width(), heightForWidth(width())};
}

void AiSectionBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutBody();
}

bool AiSectionBox::eventFilter(QObject* watched, QEvent* event) {
    // A child's `updateGeometry` posts a `LayoutRequest` to a visible parent that has no layout,
    // here the holder. Requests are ignored unless the content is on show, since the other bodies
    // do not take their height from it. The children are not moved here; that follows in
    // `resizeEvent` when the owner resizes the box.
    if (watched == m_holder && event->type() == QEvent::LayoutRequest && m_body == Body::content) {
        updateGeometry();
        Q_EMIT heightChanged();
    }
    return QWidget::eventFilter(watched, event);
}

void AiSectionBox::layoutBody() {
    const int h = heightForWidth(width());
    m_exposure->setGeometry(0, 0, width(), h);
    if (m_row) m_row->setGeometry(0, 0, width(), m_row->height());
    if (m_content) m_content->setGeometry(0, 0, width(), h);
}

}  // namespace pelk
