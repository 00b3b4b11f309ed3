/*
 * Draws the audio window's title strip and moves the window when it is dragged. The play state and
 * file name come in through build(), which sets the text and then lays the strip out; a resize
 * lays it out again from the text already set. With the Windows chrome two buttons are added,
 * whose clicks are first reported to the bridge and then carried out by the window service or the
 * app.
 */
#include "pelk_video_paly/widgets/audio_player/audio_player_header.h"

#include <QPainter>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/clamped_text.h"
#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/app_service.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/audio_player/audio_vm.h"
#include "toolkit/core/platform_profile.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {

namespace {

constexpr double kTitleShare = 0.62;
const QColor kBackground{0xF4, 0xF5, 0xF7};
const QColor kTitleColor{0x52, 0x56, 0x5E};

Json functionClick(const char* detail) {
    return Json{{"c", "function"}, {"d", detail}};
}

}  // namespace

AudioPlayerHeader::AudioPlayerHeader(QWidget* parent)
    : QWidget(parent), m_title(new ClampedText(textFont(12, 500), kTitleColor, 1, this)) {
    setFixedHeight(kHeight);
    // Without the Windows chrome both button pointers stay null, which place() relies on.
    if (toolkit::platformProfile().windowChrome == toolkit::Flavour::windows) {
        const IconButton::Style style{.size = kButtonSize, .tint = kTitleColor, .tooltip = {}};
        m_minimize = new IconButton(
            QStringLiteral("assets/images/small.svg"), style,
            [] {
                bridge4app().click("audio_minimize", functionClick("minimize"));
                toolkit::detach(windowService().minimize());
            },
            this);
        m_close = new IconButton(
            QStringLiteral("assets/images/close.svg"), style,
            [] {
                bridge4app().click("audio_close", functionClick("close"));
                app().closeAudio();
            },
            this);
    }
    // The move starts at the drag distance, so a press on the buttons keeps its release.
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onDragStart([](QPoint, QPoint) { toolkit::detach(windowService().startDragging()); });
}

QString AudioPlayerHeader::titleOf(const AudioVM& vm) {
    // Pause and stop share one prefix; any other state, buffering included, reads as playing.
    const bool paused = vm.audio.playState == PlayState::pause || vm.audio.playState == PlayState::stop;
    return QString::fromUtf8(paused ? "暂停播放 - " : "正在播放 - ") + QString::fromStdString(vm.fileName);
}

QString AudioPlayerHeader::title() const {
    return m_title->text();
}

void AudioPlayerHeader::build(const AudioVM& vm) {
    m_title->setText(titleOf(vm));
    // A new text changes the label's size hint without any resize of the strip, so it has to be
    // centred again here.
    place();
}

void AudioPlayerHeader::resizeEvent(QResizeEvent*) {
    place();
}

void AudioPlayerHeader::place() {
    // A long name is held to 62 % of the strip: at 500 px the limit is 310, while a text 200 px
    // wide gets 201 px and starts at x = 149.
    const int limit = static_cast<int>(width() * kTitleShare);
    const int textWidth = std::min(limit, m_title->sizeHint().width() + 1);
    const int textHeight = m_title->sizeHint().height();
    m_title->setGeometry((width() - textWidth) / 2, (height() - textHeight) / 2, textWidth, textHeight);
    // The two buttons are made together, so testing one covers both. At 500 px close stands at x =
    // 474 and minimise directly beside it at 454.
    if (m_close) {
        m_close->setGeometry(width() - kButtonInset - kButtonSize, kButtonInset, kButtonSize, kButtonSize);
        m_minimize->setGeometry(m_close->x() - kButtonSize, kButtonInset, kButtonSize, kButtonSize);
    }
}

void AudioPlayerHeader::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), kBackground);
}

}  // namespace pelk
