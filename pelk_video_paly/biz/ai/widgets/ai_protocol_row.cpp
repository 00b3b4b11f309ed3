/*
 * Shows a centred line made of a check box, a fixed sentence and a link. The ticked state lives in
 * the shared `UiState` flag, not in the widgets: a tap on the box writes the flag, the row listens
 * to it and asks the box to repaint, and the box reads the flag again while painting. The link
 * keeps its own hover state and starts `openAIProtocol` on a tap.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_protocol_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "pelk_video_paly/biz/common/ui_state.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

namespace {

const QString kBox = QStringLiteral("assets/images/video_player/feedback_box.svg");
const QString kBoxTicked = QStringLiteral("assets/images/video_player/feedback_box_selected.svg");

// The agreement's check box: it draws the flag and flips it on a tap.
class ProtocolCheckBox : public QWidget {
public:
    explicit ProtocolCheckBox(QWidget* parent) : QWidget(parent) {
        setFixedSize(AiProtocolRow::kBoxSize, AiProtocolRow::kBoxSize);
        setCursor(Qt::PointingHandCursor);
        // Only the flag changes here. The repaint comes from the listener set up in the row's
        // constructor, the same path a change made elsewhere takes.
        callOnTap(this, [] {
            auto& agreed = UiState::instance().isAiProtocolAgreed;
            agreed.setValue(!agreed.value());
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool ticked = UiState::instance().isAiProtocolAgreed.value();
        toolkit::IconCache::instance().paint(painter, QRectF(rect()),
                                             assetResource(ticked ? kBoxTicked : kBox));
    }
};

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text turns off QLabel's default detection of rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(pixelTextFont(12));
    return label;
}

}  // namespace

const QColor AiProtocolRow::kLinkColor(0x4D, 0x81, 0xFF);
const QColor AiProtocolRow::kLinkHoverColor(0x7A, 0xA2, 0xFF);

AiProtocolRow::AiProtocolRow(QWidget* parent)
    : QWidget(parent),
      m_box(new ProtocolCheckBox(this)),
      m_link(plainLabel(QStringLiteral("《Pelk网盘AI服务协议》"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This stretch and the one at the end share the spare width, which centres the group.
    row->addStretch();
    row->addWidget(m_box);
    row->addSpacing(6);
    auto* read = plainLabel(QStringLiteral("我已阅读并同意"), this);
    read->setStyleSheet(QStringLiteral("color: rgba(255,255,255,153);"));
    row->addWidget(read);
    row->addWidget(m_link);
    row->addStretch();
    m_link->setCursor(Qt::PointingHandCursor);
    // Gives the link its first colour; the hover callbacks set it only once the pointer enters or
    // leaves.
    setLinkHovered(false);
    auto* hover = new toolkit::HoverArea(m_link);
    hover->onEnter([this](QPointF) { setLinkHovered(true); });
    hover->onLeave([this] { setLinkHovered(false); });
    // The tap handler is no coroutine and cannot await the task, so it hands it to `detach`.
    callOnTap(m_link, [] { toolkit::detach(bridge4app().openAIProtocol()); });
    m_agreed = UiState::instance().isAiProtocolAgreed.listen([this](const bool&) { m_box->update(); });
}

bool AiProtocolRow::isChecked() const {
    return UiState::instance().isAiProtocolAgreed.value();
}

void AiProtocolRow::setLinkHovered(bool hovered) {
    m_linkHovered = hovered;
    // `name()` gives the colour as `#rrggbb`, so the normal state becomes `color: #4d81ff;`.
    m_link->setStyleSheet(QStringLiteral("color: %1;").arg((hovered ? kLinkHoverColor : kLinkColor).name()));
}

}  // namespace pelk
