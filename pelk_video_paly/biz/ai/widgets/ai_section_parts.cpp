/*
 * Supplies the pieces that sections are built from: title bar, disclaimer, text button, expand
 * button, sticky header, and a helper that copies text. The two buttons paint themselves and act
 * on a left release inside their bounds, one through a signal and the other through a callback.
 * The header lays out a title bar and wrapped action buttons, and fills its background only while
 * pinned. `copySectionText` does its work later, after a debounce, and so checks first that its
 * view still exists.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "clipboard_plus/clipboard_plus.h"
#include "pelk_video_paly/biz/ai/widgets/ai_doc_hover_wrapper.h"
#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

namespace {
const QColor kHeaderPanelColor(0x1E, 0x1F, 0x24);
const QColor kButtonDimText(255, 255, 255, 153);
const QString kDisclaimerTipIcon = QStringLiteral("assets/images/video_player/ai_summary_section_tip.svg");
const QString kExpandArrow = QStringLiteral("assets/images/video_player/ai_summary_expand_arrow.svg");
}  // namespace

UIVideoAITaskTitleBar::UIVideoAITaskTitleBar(const QString& icon, const QString& title, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new ImageWidget(icon, 18, 18, std::nullopt, this));
    auto* label = new QLabel(title, this);
    label->setFont(pixelTextFont(14, 500));
    label->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(label);
    row->addStretch();
}

VideoAITips::VideoAITips(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Top alignment keeps the icon beside the first line when the text wraps over several.
    row->addWidget(new ImageWidget(kDisclaimerTipIcon, 12, 12, QColor(255, 255, 255, 77), this), 0,
                   Qt::AlignTop);
    auto* text = new QLabel(
        QStringLiteral(
            "智能内容由AI模型生成，我们不对内容准确性和完整性做任何保证，亦不代表我们的观点或态度。"),
        this);
    text->setWordWrap(true);
    text->setFont(pixelTextFont(11));
    text->setStyleSheet(QStringLiteral("color: rgba(255,255,255,77);"));
    row->addWidget(text, 1);
}

AiTextButton::AiTextButton(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setCursor(Qt::PointingHandCursor);
    // The font has to be set before the size is fixed, because `sizeHint` measures the text with
    // it.
    setFont(pixelTextFont(12));
    setFixedSize(sizeHint());
}

void AiTextButton::setText(const QString& text) {
    m_text = text;
    // The size is fixed, so a new text needs a new one or it would be cut off or leave a gap.
    setFixedSize(sizeHint());
    update();
}

QSize AiTextButton::sizeHint() const {
    // The text gets 8 pixels on each side: one that is 48 wide makes a button of 64 by 24.
    return {fontMetrics().horizontalAdvance(m_text) + 16, 24};
}

void AiTextButton::paintEvent(QPaintEvent*) {
    // The hover fill is drawn under the button by the surface it stands on.
    QPainter painter(this);
    painter.setPen(m_hovered ? QColor(Qt::white) : kButtonDimText);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

void AiTextButton::enterEvent(QEnterEvent*) {
    m_hovered = true;
    update();
}

void AiTextButton::leaveEvent(QEvent*) {
    m_hovered = false;
    update();
}

void AiTextButton::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the bounds check lets the user cancel by dragging off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

AiExpandBtn::AiExpandBtn(std::function<void(bool)> onChange, QWidget* parent)
    : QWidget(parent), m_onChange(std::move(onChange)), m_background(kHeaderPanelColor) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFont(pixelTextFont(12));
}

QString AiExpandBtn::text() const {
    return m_expanded ? QStringLiteral("收起") : QStringLiteral("展开");
}

void AiExpandBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(0, 0, width() / 2.0, 0);
    // The clear end is the same colour with alpha 0, so the fade changes opacity only and not the
    // tint.
    QColor clear = m_background;
    clear.setAlpha(0);
    fade.setColorAt(0, clear);
    // The gradient ends at half the width: the button is 64 wide, so it turns opaque at x = 32 and
    // stays so to the right edge.
    fade.setColorAt(1, m_background);
    painter.fillRect(rect(), fade);
    const int arrow = 12;
    // With a width of 64 the text ends at 64 - 12 - 4 = 48 and the arrow takes 52 to 64, which
    // leaves a gap of 4.
    const QRect textRect(0, 0, width() - arrow - 4, height());
    painter.setPen(QColor(0x4D, 0x81, 0xFF));
    painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, text());
    // The origin moves to the arrow's centre, so the half turn flips the arrow in place. The text
    // has to be drawn before this.
    painter.translate(width() - arrow / 2.0, height() / 2.0);
    if (m_expanded) painter.rotate(180);
    toolkit::IconCache::instance().paint(painter, QRectF(-arrow / 2.0, -arrow / 2.0, arrow, arrow),
                                         assetResource(kExpandArrow), QColor(0x4D, 0x81, 0xFF));
}

void AiExpandBtn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    m_expanded = !m_expanded;
    update();
    // The flag is flipped before the callback runs, so `expanded()` agrees with the value passed.
    if (m_onChange) m_onChange(m_expanded);
}

AiSectionHeader::AiSectionHeader(QWidget* titleBar, QWidget* parent)
    : QWidget(parent), m_actions(new QHBoxLayout) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(0);
    // The header takes ownership of the title bar, whatever parent it had before.
    titleBar->setParent(this);
    row->addWidget(titleBar);
    // The spare width goes between the title and the buttons, whatever either may grow
    // to: the buttons keep together at the right edge.
    row->addStretch(1);
    m_actions->setSpacing(4);
    row->addLayout(m_actions);
}

void AiSectionHeader::addAction(QWidget* action) {
    m_actions->addWidget(AiDocHoverWrapper::ofButton(action));
}

void AiSectionHeader::setPinned(bool pinned) {
    // An unchanged state causes no repaint, so this can be called on every scroll step.
    if (pinned == m_pinned) return;
    m_pinned = pinned;
    update();
}

void AiSectionHeader::paintEvent(QPaintEvent*) {
    if (!m_pinned) return;
    QPainter painter(this);
    painter.fillRect(rect(), kHeaderPanelColor);
}

void copySectionText(QWidget* view, const Stat& stat, std::function<std::string()> text) {
    // The work runs after this function has returned. `stat` is captured by reference and must
    // outlive the delay, while the view is held weakly and may go away in the meantime.
    CommonUtil::debounce(
        [view = QPointer<QWidget>(view), &stat, text = std::move(text)]() -> toolkit::Task<void> {
            if (!view) co_return;
            // The report comes before the text is built, so a copy that finds nothing to copy is
            // still counted.
            videoStat().report(stat, videoManager().statBizArgs());
            const std::string copied = text();
            // An empty text leaves the clipboard as it was and shows no toast.
            if (copied.empty()) co_return;
            co_await clipboard_plus::clipboardPlus().writeText(copied);
            // Reached only once the awaited write has finished.
            Toast::strongToast("已复制到剪贴板", kToastSuccessIcon);
        });
}

}  // namespace pelk
