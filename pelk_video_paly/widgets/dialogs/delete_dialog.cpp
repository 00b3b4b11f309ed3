/*
 * Asks whether to delete a file and turns the outcome into a bool for the awaiting caller.
 * DeleteDialog only lays out the card and reports clicks; showDeleteDialog shows it as a modal and
 * supplies the confirm action. Cancel closes the modal route with a value. Confirm does not close
 * the route itself: it records the answer, starts the deletion and closes the window, which takes
 * the dialog along. The caller's result is therefore made of two things, whether the route closed
 * with a value and what the shared flag says.
 */
#include "pelk_video_paly/widgets/dialogs/delete_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <memory>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/app_service.h"
#include "pelk_video_paly/widgets/dialogs/action_button.h"
#include "toolkit/ui/modal_layer.h"

namespace pelk {
namespace {

constexpr QRgb kCardColor = 0xFFF5F6F8;
constexpr QRgb kTextColor = 0xFF333333;
constexpr QRgb kConfirmColor = 0xFFFF4060;
constexpr int kIndent = 24;

QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The text may hold a file name, and plain format keeps markup characters in it from being
    // read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

DeleteDialog::DeleteDialog(const QString& content, std::function<void()> onConfirm, QWidget* parent)
    : QWidget(parent) {
    // The card has rounded corners, and outside them the layer behind must show through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(0);
    heading->addWidget(new ImageWidget(QStringLiteral("assets/images/video_player/delete_dialog_trash.svg"),
                                       24, 24, QColor(kTextColor), this));
    heading->addWidget(label(QStringLiteral("删除"), textFont(20, 600), QColor(kTextColor), this));
    heading->addStretch();
    column->addLayout(heading);
    column->addSpacing(28);

    const QColor grey(kTextColor);
    m_content = label(content, textFont(14), grey, this);
    // The text wraps within 500 - 2 * 24 - 24 = 428 px.
    m_content->setContentsMargins(kIndent, 0, 0, 0);
    column->addWidget(m_content);
    column->addSpacing(12);
    QColor faint = grey;
    faint.setAlphaF(0.6f);
    auto* recycle = label(QStringLiteral("30 天内可在回收站找回"), textFont(14), faint, this);
    recycle->setContentsMargins(kIndent, 0, 0, 0);
    column->addWidget(recycle);
    column->addSpacing(24);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch();
    m_cancel = new ActionButton(
        QStringLiteral("取消"), QColor(kTextColor),
        [this] {
            // The value passed only marks a close by button; the answer itself comes from the flag
            // in showDeleteDialog. Outside a modal route the click does nothing.
            if (auto* route = toolkit::ModalRoute::of(this)) route->close(true);
        },
        this);
    m_confirm = new ActionButton(
        QStringLiteral("确认删除"), QColor::fromRgba(kConfirmColor),
        [onConfirm = std::move(onConfirm)] { onConfirm(); }, this);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
}

QSize DeleteDialog::sizeHint() const {
    // As tall as its content at its fixed width: the question wraps.
    const QLayout* column = layout();
    // If nothing in the layout depends on the width, its plain size hint gives the height.
    return {kWidth, column->hasHeightForWidth() ? column->totalHeightForWidth(kWidth)
                                                : column->totalSizeHint().height()};
}

void DeleteDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kCardColor));
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}

// Cancel gives a value and an untouched flag, so true. Confirm sets the flag to false, and a
// window that goes away gives no value, so both end in false. The strings are taken by value
// because the coroutine suspends while the dialog is open.
toolkit::Task<bool> showDeleteDialog(QWidget* context, std::string content, std::string fid) {
    // Per call: false once the user confirmed.
    auto answer = std::make_shared<bool>(true);
    // The handler holds its own copies of the flag pointer and the id, so it does not rely on this
    // coroutine's locals.
    auto* dialog = new DeleteDialog(QString::fromStdString(content), [answer, fid] {
        *answer = false;
        // Detached, so the window closes without waiting for the deletion to finish. The flag is
        // set before this, so it is already false when the close ends the dialog.
        toolkit::detach(bridge4app().deleteVideo(fid));
        app().closeVideo();
    });
    toolkit::ModalOptions options;
    options.name = "DeleteDialog";
    options.barrierColor = QColor(0, 0, 0, 0x80);
    // Only the buttons answer.
    options.closeOnBarrierClick = false;
    // Suspends until the dialog is gone; the flag may only be read after that.
    const auto closedWith = co_await toolkit::showModal<bool>(context, dialog, std::move(options));
    // Closed with nothing, the window went with it: nobody is left to resume play for.
    co_return closedWith.has_value() && *answer;
}

}  // namespace pelk
