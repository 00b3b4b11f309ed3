#include "pelk_video_paly/biz/ai/widgets/ai_section_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "pelk_video_paly/biz/ai/ai_doc_actions.h"
#include "pelk_video_paly/biz/courseware/widget/rotate_loading/rotate_loading_image.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"

namespace pelk {

namespace {
const QColor kRowTextColor(255, 255, 255, 153);
}  // namespace

// The `unknown` case leaves the switch and gets empty texts with a height of 94, so a caller
// always receives a usable row height.
AiSectionTexts aiSectionTexts(AITaskType type) {
    switch (type) {
        case AITaskType::fullText:
            return {QStringLiteral("文稿原文生成中，预计5-20分钟"),
                    QStringLiteral("当前视频暂不支持生成文稿原文"), 198};
        case AITaskType::fullTextAbstract:
            return {QStringLiteral("全文摘要生成中，预计5-20分钟"),
                    QStringLiteral("当前视频暂不支持生成全文摘要"), 94};
        case AITaskType::sectionSummary:
            return {QStringLiteral("分段总结生成中，预计5-20分钟"),
                    QStringLiteral("当前视频暂不支持生成分段总结"), 169};
        case AITaskType::xmind:
            return {QStringLiteral("思维导图生成中，预计5-20分钟"),
                    QStringLiteral("当前视频暂不支持生成思维导图"), 169};
        case AITaskType::unknown:
            break;
    }
    return {QString(), QString(), 94};
}

AiSectionLoading::AiSectionLoading(const QString& text, int height, std::optional<QColor> background,
                                   QWidget* parent)
    : QWidget(parent),
      m_text(new QLabel(text, this)),
      m_image(new RotateLoadingImage(
          QStringLiteral("assets/images/video_player/video_player_panel_loading.png"), this)),
      m_background(background) {
    // Only the height is fixed; the width is left to the owner, as in `AiSectionBox::layoutBody`.
    setFixedHeight(height);
    m_image->setFixedSize(24, 24);
    // Server messages are shown as they come, never as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(pixelTextFont(12));
    m_text->setStyleSheet(QStringLiteral("color: rgba(255,255,255,153);"));
    m_text->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The stretches above and below centre the image and text within the fixed height.
    column->addStretch();
    column->addWidget(m_image, 0, Qt::AlignHCenter);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    column->addStretch();
}

QString AiSectionLoading::text() const {
    return m_text->text();
}

void AiSectionLoading::paintEvent(QPaintEvent*) {
    // Without a colour nothing is painted and whatever lies behind shows through; `AiSectionBox`
    // makes its loading rows this way.
    if (!m_background) return;
    QPainter painter(this);
    painter.fillRect(rect(), *m_background);
}

AiSectionBadCase::AiSectionBadCase(const QString& text, int height, bool showRetry,
                                   std::shared_ptr<const AITask> task, QWidget* parent)
    : QWidget(parent), m_text(new QLabel(text, this)) {
    setFixedHeight(height);
    // The text may be a message that came with the task, so it must not be read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(pixelTextFont(12));
    m_text->setStyleSheet(QStringLiteral("color: rgba(255,255,255,153);"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch();
    row->addWidget(new ImageWidget(QStringLiteral("assets/images/video_player/ai_summary_section_tip.svg"),
                                   14, 14, kRowTextColor, this));
    row->addWidget(m_text);
    // Without a retry `m_retry` stays null, so callers of `retry()` have to check it.
    if (showRetry) {
        m_retry = new QLabel(QStringLiteral("立即重试"), this);
        m_retry->setTextFormat(Qt::PlainText);
        m_retry->setFont(pixelTextFont(12));
        m_retry->setStyleSheet(QStringLiteral("color: #4D81FF;"));
        m_retry->setCursor(Qt::PointingHandCursor);
        // The handler keeps its own share of the task, which therefore stays alive after the box
        // has moved on to another one. The parameter is not used after this move.
        callOnTap(m_retry, [task = std::move(task)] {
            // A row made without a task still shows the link, but a tap on it does nothing.
            if (task) toolkit::detach(store().dispatch(RetrySubTaskAction{*task}));
        });
        row->addWidget(m_retry);
    }
    row->addStretch();
}

QString AiSectionBadCase::text() const {
    return m_text->text();
}

}  // namespace pelk
