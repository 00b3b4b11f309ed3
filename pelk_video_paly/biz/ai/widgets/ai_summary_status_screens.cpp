/*
 * Provides the full-page screens for a summary that is being generated, is not supported or has
 * failed. They share one layout, a column whose content is centred between two stretches, and one
 * text style. The message screen shows an image over a text and can take a button later; the
 * not-supported and error screens are built on it. A retry reports the click and then starts the
 * entry check again.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_summary_status_screens.h"

#include <QLabel>
#include <QVBoxLayout>

#include "pelk_video_paly/biz/ai/ai_summary_entry_check.h"
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/widgets/ai_generating_image.h"
#include "pelk_video_paly/biz/ai/widgets/ai_primary_button.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

namespace {

QLabel* screenText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Error messages come from the service: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(pixelTextFont(14));
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,153);"));
    return label;
}

// Adds only the opening stretch. The caller adds its content and then a closing stretch, without
// which the content would sink to the bottom instead of being centred.
QVBoxLayout* centredColumn(QWidget* screen) {
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);
    column->addStretch();
    return column;
}

}  // namespace

AiSummaryGeneratingScreen::AiSummaryGeneratingScreen(QWidget* parent)
    : QWidget(parent),
      m_image(new AiGeneratingImage(this)),
      m_text(screenText(QStringLiteral("AI总结生成中，预计需要5-20分钟"), this)) {
    auto* column = centredColumn(this);
    column->addWidget(m_image, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(m_text);
    column->addStretch();
}

QString AiSummaryGeneratingScreen::text() const {
    return m_text->text();
}

AiSummaryMessageScreen::AiSummaryMessageScreen(const QString& image, const QString& text, QWidget* parent)
    : QWidget(parent), m_image(image), m_text(screenText(text, this)) {
    auto* column = centredColumn(this);
    column->addWidget(new ImageWidget(image, kImageSize, kImageSize, std::nullopt, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(m_text);
    column->addStretch();
}

QString AiSummaryMessageScreen::text() const {
    return m_text->text();
}

// Has to be called after the constructor has filled the column, since it counts on the last item
// being the closing stretch. The cast holds because centredColumn() installed a QVBoxLayout on
// this widget.
void AiSummaryMessageScreen::addButton(AiPrimaryButton* button) {
    m_button = button;
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Before the closing stretch.
    column->insertSpacing(column->count() - 1, 24);
    // The count is read again because the spacing has just been added. Five items (stretch, image,
    // gap, text, stretch) put the spacing at index 4 and the button at 5, leaving the stretch last
    // at 6.
    column->insertWidget(column->count() - 1, button, 0, Qt::AlignHCenter);
}

AiSummaryNotSupportScreen::AiSummaryNotSupportScreen(QWidget* parent)
    : AiSummaryMessageScreen(QString::fromLatin1(kNotSupportImage),
                             QStringLiteral("当前视频暂不支持生成总结"), parent) {}

// A network error gets its own image and is reported as type 1; every other code shares the
// not-supported image and is type 2. The text is the message carried by the error.
AiSummaryErrorScreen::AiSummaryErrorScreen(const AIPageErr& err, QWidget* parent)
    : AiSummaryMessageScreen(
          QString::fromLatin1(err.code == AIPageErrCode::networkErr ? kNetworkErrImage : kNotSupportImage),
          QString::fromStdString(err.msg), parent),
      m_errorType(err.code == AIPageErrCode::networkErr ? 1 : 2) {
    // An error that cannot be retried keeps just the image and the text.
    if (!err.canRetry) return;
    auto* retry = new AiPrimaryButton(QStringLiteral("立即重试"), {kRetryWidth, kRetryHeight}, 14, this);
    addButton(retry);
    // The error type is captured by value, so the handler does not read the screen when it runs.
    connect(retry, &AiPrimaryButton::clicked, this, [type = m_errorType] {
        auto args = videoManager().statBizArgs();
        args["error_type"] = type;
        // Reported before the new check is started; the check then runs on without being waited
        // for.
        videoStat().report(AISummaryStat::clickError(), args);
        toolkit::detach(store().dispatch(checkAISummaryEntry(true)));
    });
}

}  // namespace pelk
