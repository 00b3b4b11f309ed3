#include "pelk_video_paly/widgets/video_paly/widget/subtitle/subtitle_render.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include "pelk_video_paly/model/subtitle_data/subtitle_font_size.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/core/singletons.h"

namespace pelk {

SubtitleRender::VM SubtitleRender::viewModelOf(const AppState& state) {
    const VideoSubtitleState& slice = state.videoSubtitleState;
    const auto shown = slice.shwoingAISubtitle();
    return {.subtitleIndex = slice.subtitleIndex,
            .subtitleFontSize = slice.subtitleFontSize,
            .large = state.window.isMaximize || state.video.isFullScreen,
            .bilingual = shown && shown->enableBilingual()};
}

SubtitleRender::SubtitleRender(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    windowService().addObserver(this);
    videoManager().addObserver(this);
    // A new video: its first text comes from the engine; the old line is not shown again.
    m_onInit = eventBus().on("onInit", [this](const std::any&) { m_text.reset(); });
    m_store.connect(store(), &SubtitleRender::viewModelOf, [this](const VM&) { build(); });
}

SubtitleRender::~SubtitleRender() {
    // The line lives as long as its window; in tests windows go earlier.
    if (toolkit::Singleton<WindowService>::exists()) windowService().removeObserver(this);
    if (toolkit::Singleton<VideoManager>::exists()) videoManager().removeObserver(this);
    if (toolkit::Singleton<EventBus>::exists()) eventBus().remove(m_onInit);
}

void SubtitleRender::onDidRenderSubtitle(const std::string& text) {
    // What the engine sends while no track is chosen is not ours to show.
    std::optional<QString> next;
    if (m_store.viewModel().subtitleIndex >= 0) next = QString::fromStdString(text);
    if (next == m_text) return;
    m_text = std::move(next);
    build();
}

void SubtitleRender::onWindowResized(bool isPip, QSize) {
    // Maximising or full screen may change the size; the picture-in-picture window
    // shows no line.
    if (!isPip) build();
}

void SubtitleRender::build() {
    ++m_builds;
    const VM& vm = m_store.viewModel();
    const double size = SubtitleFontSize::textFontSize(vm.subtitleFontSize, vm.large, vm.bilingual);
    // A new size hides the line until the next build, so a line never jumps size while
    // it shows.
    const bool sizeChanged = m_previousSize != 0 && m_previousSize != size;
    m_previousSize = size;
    const bool show = vm.subtitleIndex >= 0 && m_text && !m_text->isEmpty() && !sizeChanged;
    m_shown = show ? *m_text : QString();
    layoutLine();
    update();
}

void SubtitleRender::layoutLine() {
    m_box = {};
    m_layout.clearLayout();
    if (m_shown.isEmpty()) return;
    QFont font = this->font();
    font.setPixelSize(qRound(m_previousSize));
    m_layout.setFont(font);
    m_layout.setText(m_shown);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    const double maxTextWidth = std::max(1, width() - 2 * (kSideMargin + kHorizontalInset));
    double textWidth = 0;
    double y = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(maxTextWidth);
        line.setPosition({0, y});
        y += line.height();
        textWidth = std::max(textWidth, line.naturalTextWidth());
    }
    m_layout.endLayout();
    const int boxWidth = qCeil(textWidth) + 2 * kHorizontalInset;
    const int boxHeight = qCeil(y) + 2 * kVerticalInset;
    m_box = QRect((width() - boxWidth) / 2, height() - kBottomMargin - boxHeight, boxWidth, boxHeight);
}

void SubtitleRender::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLine();
}

void SubtitleRender::paintEvent(QPaintEvent*) {
    if (m_box.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(m_box), kRadius, kRadius);
    painter.fillPath(path, QColor::fromRgba(kBoxColor));
    painter.setPen(Qt::white);
    // The lines were laid out centred on the widest one's box.
    const double maxTextWidth = std::max(1, width() - 2 * (kSideMargin + kHorizontalInset));
    const double textLeft =
        m_box.left() + kHorizontalInset - (maxTextWidth - (m_box.width() - 2 * kHorizontalInset)) / 2;
    m_layout.draw(&painter, QPointF(textLeft, m_box.top() + kVerticalInset));
    if (m_onPainted) m_onPainted(m_shown);
}

}  // namespace pelk
