/*
 * Shows a task's picture with a strip of tools above it and carries out the copy, download and
 * preview actions. setMind hands the address to the image, whose status changes come back through
 * showStatus, which swaps the loading or failure row and lays the parts out again. The tools and
 * the double tap read the current task when they run, so they follow whichever task was set last.
 * Clicks on the tools are reported with the video's arguments, and the state tells the card
 * ("routine") from the preview ("large").
 */
#include "pelk_video_paly/biz/ai/widgets/ai_mind_map_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_rows.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "pelk_video_paly/component/feedback/image_edit_tool_item.h"
#include "pelk_video_paly/component/image_preview/image_preview_helper.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/network_image.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/image_util.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {

namespace {

constexpr double kCornerRadius = 8;

void reportMindMap(const Stat& stat, const char* state) {
    auto args = videoManager().statBizArgs();
    // A null state leaves the key out altogether, as for the full-screen click.
    if (state) args["state"] = state;
    videoStat().report(stat, args);
}

// "下载": a small text button in the style of the tools beside it.
class MindMapDownloadButton : public QWidget {
public:
    explicit MindMapDownloadButton(QWidget* parent) : QWidget(parent) {
        setFont(pixelTextFont(12));
        // The 12 extra pixels leave 6 on each side of the centred label.
        setFixedSize(fontMetrics().horizontalAdvance(QStringLiteral("下载")) + 12, ImageEditToolItem::kSize);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint on enter and leave; without it the outline that depends on underMouse
        // would not follow the pointer.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(underMouse() ? QPen(QColor(255, 255, 255, 153), 1) : Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 128));
        // The half-pixel inset keeps the one pixel outline whole inside the widget instead of
        // cutting it at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("下载"));
    }
};

// The picture could not be had.
QWidget* failureRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addStretch();
    layout->addWidget(new ImageWidget(QStringLiteral("assets/images/video_player/video_player_tip_icon.svg"),
                                      14, 14, QColor(255, 255, 255, 153), row));
    auto* text = new QLabel(QStringLiteral("加载失败..."), row);
    text->setFont(pixelTextFont(12));
    text->setStyleSheet(QStringLiteral("color: rgba(255,255,255,153);"));
    layout->addWidget(text);
    layout->addStretch();
    // Lets a double click on the row through to what lies beneath, so it can still open the
    // preview.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

}  // namespace

// The tools take m_tools as their parent in the initialiser list, so that member must stay
// declared before them in the class.
AiMindMapCard::AiMindMapCard(QWidget* parent)
    : QWidget(parent),
      m_image(new NetworkImage(kCornerRadius, this)),
      m_tools(new QWidget(this)),
      m_copy(new ImageEditToolItem(
          QStringLiteral("复制图片"), QStringLiteral("assets/images/video_player/courseware_copy.svg"),
          [this] { copy(); }, m_tools)),
      m_fullScreen(new ImageEditToolItem(
          QStringLiteral("全屏查看"), QStringLiteral("assets/images/video_player/ai_full_screen.svg"),
          [this] {
              reportMindMap(AISummaryStat::clickMindmapFullscreen(), nullptr);
              openPreview();
          },
          m_tools)),
      m_download(new MindMapDownloadButton(m_tools)) {
    auto* row = new QHBoxLayout(m_tools);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kToolGap);
    row->addWidget(m_copy);
    row->addWidget(m_fullScreen);
    row->addWidget(m_download);
    // No layout of the card manages the strip, so it is sized here; layoutParts relies on its
    // width.
    m_tools->adjustSize();
    callOnTap(m_download, [this] { download(); });
    auto* taps = new toolkit::TapRecognizer(this);
    // Opens the preview without the full-screen report, which belongs to the tool's click alone.
    taps->onDoubleTap([this](QPoint) { openPreview(); });
    connect(m_image, &NetworkImage::statusChanged, this, [this] { showStatus(); });
}

void AiMindMapCard::setMind(std::shared_ptr<const AIMindTask> task) {
    // Read before the task is replaced, since heightForWidth answers from m_task. Geometry is
    // requested only when the card switches between 0 and 197 high, not when one picture replaces
    // another.
    const bool hadPicture = heightForWidth(width()) > 0;
    m_task = std::move(task);
    m_image->setUrl(m_task ? QString::fromStdString(m_task->data.preview_url) : QString());
    // Called directly as well, so the row is right even if setting the address brings no status
    // change.
    showStatus();
    if (hadPicture != (heightForWidth(width()) > 0)) updateGeometry();
}

void AiMindMapCard::showStatus() {
    if (m_row) {
        m_row->hide();
        m_row->deleteLater();
    }
    // The old row lives on until the event loop deletes it, so the pointer is cleared by hand;
    // otherwise the empty and loaded cases would keep laying out and showing it.
    m_row = nullptr;
    switch (m_image->status()) {
        case NetworkImage::Status::loading:
            m_row = new AiSectionLoading(QStringLiteral("思维导图加载中"), kHeight, std::nullopt, this);
            m_row->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        case NetworkImage::Status::failed:
            m_row = failureRow(this);
            break;
        case NetworkImage::Status::empty:
        case NetworkImage::Status::loaded:
            break;
    }
    // A child created after its parent is on screen stays hidden until it is shown.
    if (m_row) m_row->show();
    layoutParts();
    // The tools stay usable whatever the picture does.
    m_tools->raise();
}

std::string AiMindMapCard::pictureName() {
    return store().state().video.fileTitle() + "_思维导图";
}

// The click is reported even when there is no task to copy from. Copying takes the preview
// address, while downloading takes the download address.
void AiMindMapCard::copy() {
    reportMindMap(AISummaryStat::clickMindmapCopy(), "routine");
    if (m_task) ImageUtil::copyImage(m_task->data.preview_url);
}

void AiMindMapCard::download() {
    reportMindMap(AISummaryStat::clickMindmapDownload(), "routine");
    if (m_task) ImageUtil::downloadImage(m_task->data.download_url, pictureName());
}

void AiMindMapCard::openPreview() {
    if (!m_task) return;
    ImagePreviewOptions options;
    // These callbacks capture nothing of the card, so they do not depend on it outliving the
    // preview.
    options.onCopy = [] { reportMindMap(AISummaryStat::clickMindmapCopy(), "large"); };
    options.onDownload = [] { reportMindMap(AISummaryStat::clickMindmapDownload(), "large"); };
    ImagePreviewItem item{QString::fromStdString(m_task->data.download_url),
                          QString::fromStdString(m_task->data.preview_url),
                          QString::fromStdString(pictureName())};
    // The preview is started without waiting for it. The item holds its own strings, so replacing
    // the task meanwhile does not affect it.
    toolkit::detach(ImagePreviewHelper::show({item}, 0, std::move(options)));
}

int AiMindMapCard::heightForWidth(int) const {
    return m_task && !m_task->data.preview_url.empty() ? kHeight : 0;
}

void AiMindMapCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void AiMindMapCard::layoutParts() {
    m_image->setGeometry(rect());
    if (m_row) m_row->setGeometry(0, 0, width(), kHeight);
    // Anchored to the right edge: in a card 322 wide, a strip of 100 starts at 322 - 8 - 100 =
    // 214.
    m_tools->move(width() - kToolMargin - m_tools->width(), kToolMargin);
}

}  // namespace pelk
