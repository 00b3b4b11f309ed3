/*
 * Shows a sheet of tickable options over the window and hands the ticked texts to a callback. show
 * opens the panel as a modal, and the mouse handlers tick options, submit or close the route. The
 * sheet, grid, option and button rectangles are computed from the current view size, and both
 * painting and hit testing use them, so a layout change in those methods moves the drawing and the
 * click areas together.
 */
#include "pelk_video_paly/component/feedback/feedback_panel.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/modal_layer.h"
#include "toolkit/ui/overlay_host.h"
#include "toolkit/ui/shadow.h"

namespace pelk {

namespace {

const QString kCheckBox = QStringLiteral("assets/images/video_player/feedback_box.svg");
const QString kCheckBoxSelected = QStringLiteral("assets/images/video_player/feedback_box_selected.svg");
const toolkit::ShadowStyle kSheetShadow{QColor(0, 0, 0, 0x80), QPointF(0, 0), 16};
// fromRgba reads the value as alpha, red, green, blue: 0x0A is the alpha, about 4 %, over the
// colour 06 0A 26.
const toolkit::ShadowStyle kButtonShadow{QColor::fromRgba(0x0A060A26), QPointF(0, 2), 12};
constexpr int kCheckIconSize = 24;

}  // namespace

FeedbackPanel::FeedbackPanel(QString title, double width, double bottom, double right, QStringList options,
                             Submit onSubmit, QWidget* parent)
    : QWidget(parent),
      m_title(std::move(title)),
      m_width(width),
      m_bottom(bottom),
      m_right(right),
      m_options(std::move(options)),
      m_onSubmit(std::move(onSubmit)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

toolkit::Task<void> FeedbackPanel::show(QWidget* context, QString title, double width, double bottom,
                                        double right, QStringList options, Submit onSubmit) {
    auto* panel =
        new FeedbackPanel(std::move(title), width, bottom, right, std::move(options), std::move(onSubmit));
    toolkit::ModalOptions modal;
    modal.name = "FeedbackPanel";
    // The view has to extend beyond the sheet, since sheetRect measures from the view's right and
    // bottom edges and clicks beside the sheet are handled here too.
    modal.placement = toolkit::placements::fill;
    // The route's result is dropped, so a caller learns of a submission only through onSubmit.
    co_await toolkit::showModal<bool>(context, panel, std::move(modal));
}

int FeedbackPanel::titleHeight() const {
    // Twice the font's size: the title's line height.
    return 2 * QFontInfo(textFont(12, 500)).pixelSize();
}

int FeedbackPanel::rows() const {
    // Rounds up to full rows of three: 7 options give 9 / 3 = 3 rows, and no options give 0.
    return static_cast<int>((m_options.size() + 2) / 3);
}

QRect FeedbackPanel::sheetRect() const {
    const int w = static_cast<int>(std::lround(m_width));
    // The parts are stacked from top to bottom; gridRect and submitRect use the same paddings and
    // gaps and must change with them. Two rows give 12 + 8 + 72 + 10 + 40 + 12 = 154 plus the
    // title's height.
    const int h = kPadding + titleHeight() + 8 + rows() * kRowExtent + 10 + kSubmitHeight + kPadding;
    const int right = width() - kRightMargin - static_cast<int>(std::lround(m_right));
    const int bottom = height() - static_cast<int>(std::lround(m_bottom));
    // Anchored at the bottom right, so more options make the sheet grow upwards.
    return {right - w, bottom - h, w, h};
}

QRect FeedbackPanel::gridRect() const {
    const QRect sheet = sheetRect();
    return {sheet.left() + kPadding, sheet.top() + kPadding + titleHeight() + 8, sheet.width() - 2 * kPadding,
            rows() * kRowExtent};
}

QRect FeedbackPanel::optionRect(int index) const {
    const QRect grid = gridRect();
    // A sheet 320 wide leaves (320 - 24 - 14) / 3 = 94 for each column, so the columns start at 0,
    // 101 and 202 within the grid.
    const double w = (m_width - 2 * kPadding - 2 * kColumnGap) / 3;
    const int row = index / 3;
    const int column = index % 3;
    const int left = grid.left() + static_cast<int>(std::lround(column * (w + kColumnGap)));
    return {left, grid.top() + row * kRowExtent, static_cast<int>(w), kOptionHeight};
}

QRect FeedbackPanel::submitRect() const {
    const QRect sheet = sheetRect();
    // QRect::right() and bottom() name the last pixel inside the rectangle, so 1 is added to get
    // the actual edge.
    return {sheet.right() + 1 - kPadding - kSubmitWidth, sheet.bottom() + 1 - kPadding - kSubmitHeight,
            kSubmitWidth, kSubmitHeight};
}

void FeedbackPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet(sheetRect());
    toolkit::paintShadow(painter, sheet, 8, kSheetShadow);
    painter.setPen(QPen(QColor(255, 255, 255, 0x4D), 0.5));
    painter.setBrush(QColor(0x35, 0x35, 0x35));
    painter.drawRoundedRect(sheet, 8, 8);

    painter.setFont(textFont(12, 500));
    painter.setPen(QColor(255, 255, 255, 0x80));
    painter.drawText(QRect(sheet.toRect().left() + kPadding, sheet.toRect().top() + kPadding,
                           sheet.toRect().width() - 2 * kPadding, titleHeight()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);

    painter.setFont(textFont(11));
    for (int i = 0; i < m_options.size(); ++i) {
        const QRectF box(optionRect(i));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 0x1A));
        painter.drawRoundedRect(box, 4, 4);
        const bool chosen = m_chosen.contains(m_options[i]);
        const QRectF icon(box.left(), box.center().y() - kCheckIconSize / 2.0, kCheckIconSize,
                          kCheckIconSize);
        toolkit::IconCache::instance().paint(painter, icon,
                                             assetResource(chosen ? kCheckBoxSelected : kCheckBox));
        painter.setPen(QColor(255, 255, 255, 0xCC));
        painter.drawText(box.adjusted(kCheckIconSize, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_options[i]);
    }

    const QRectF button(submitRect());
    // The opacity applies to everything painted afterwards, which is why the button comes last.
    painter.setOpacity(submitOpacity());
    toolkit::paintShadow(painter, button, 6, kButtonShadow);
    painter.setPen(QPen(QColor::fromRgba(0x1A060A26), 1));
    painter.setBrush(QColor(0x0D, 0x53, 0xFF));
    // Half a pixel inwards on each side keeps the 1 px border within the button's rectangle.
    painter.drawRoundedRect(button.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(Qt::white);
    painter.setFont(textFont(14));
    painter.drawText(button, Qt::AlignCenter, QString::fromUtf8("提交"));
}

void FeedbackPanel::mousePressEvent(QMouseEvent* event) {
    // Pressing another button clears an earlier left press, so the left release that follows does
    // nothing.
    m_pressed = event->button() == Qt::LeftButton;
}

void FeedbackPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) return;
    m_pressed = false;
    const QPoint at = event->position().toPoint();
    for (int i = 0; i < m_options.size(); ++i) {
        if (!optionRect(i).contains(at)) continue;
        // erase returns 0 when the option was not ticked, and only then is it inserted. Choices
        // are kept by their text, not their index.
        if (!m_chosen.erase(m_options[i])) m_chosen.insert(m_options[i]);
        update();
        return;
    }
    if (submitRect().contains(at)) {
        submit();
        // Returns even when submit did nothing for lack of a choice, so that a click on the faded
        // button does not close the panel.
        return;
    }
    if (auto* route = toolkit::ModalRoute::of(this)) route->close();
}

void FeedbackPanel::submit() {
    // Without a choice the button is only drawn.
    if (m_chosen.empty()) return;
    // The callback gets its own copy of the choices and runs while the panel is still open; the
    // toast and the closing follow.
    const auto chosen = m_chosen;
    if (m_onSubmit) m_onSubmit(chosen);
    Toast::showText("反馈已提交");
    if (auto* route = toolkit::ModalRoute::of(this)) route->close(true);
}

}  // namespace pelk
