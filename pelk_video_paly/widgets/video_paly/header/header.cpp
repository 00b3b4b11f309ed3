/*
 * Runs the video window's title bar: the title on the left, the membership entry and buttons in a
 * row on the right, and a shade and an HDR badge that go with them. Store changes arrive as two
 * view models, while file information and HDR status come as video manager callbacks. buildRow and
 * buildBadge re-read the current state whenever they run, so either route may call them. The shade
 * and the badge are siblings of the bar, which therefore places, stacks, shows and fades them
 * itself.
 */
#include "pelk_video_paly/widgets/video_paly/header/header.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

#include "pelk_video_paly/biz/series/model/series_tools.h"
#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/video_paly/header/cloud_svip_enter.h"
#include "pelk_video_paly/widgets/video_paly/header/hdr_badge.h"
#include "pelk_video_paly/widgets/video_paly/header/header_actions.h"
#include "pelk_video_paly/widgets/video_paly/header/header_shade.h"
#include "toolkit/core/platform_profile.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {
namespace {

// The header's buttons all come from here and share the 32 px size and white tint. The tooltips
// are Chinese literals, hence the UTF-8 conversion.
IconButton* makeButton(const char* icon, const char* tooltip, std::function<void()> onTap, QWidget* parent) {
    return new IconButton(QString::fromUtf8(icon),
                          {.size = 32, .tint = QColor(Qt::white), .tooltip = QString::fromUtf8(tooltip)},
                          std::move(onTap), parent);
}

// The 1 by 20 px rule between the file's buttons and the window's.
class Separator : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent) {
        // The margins are part of the widget, since the row's layout runs with a spacing of 0.
        setFixedSize(1 + 2 * Header::kSeparatorMargin, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // White at about 30 %: 0x4D is 77 of 255.
        painter.fillRect(QRect(Header::kSeparatorMargin, 0, 1, height()), QColor(255, 255, 255, 0x4D));
    }
};

}  // namespace

// The shade and the badge get the header's parent as their own. Qt clips a child to its parent's
// rectangle, so as children they could not reach below the bar.
Header::Header(QWidget* parent)
    : QWidget(parent),
      m_windowsChrome(toolkit::platformProfile().windowChrome == toolkit::Flavour::windows),
      m_shade(new HeaderShade(parent)),
      m_badge(new HdrBadge([this] { m_hdr.handleHDREnhancementSwitch(viewModel().hdrMode); }, parent)),
      m_row(new QWidget(this)),
      m_rowLayout(new QHBoxLayout(m_row)),
      m_membership(new QWidget(m_row)),
      m_effect(new QGraphicsOpacityEffect(this)),
      m_badgeEffect(new QGraphicsOpacityEffect(m_badge)),
      m_fade(this, kFadeMs, toolkit::curves::linear, 1.0),
      m_hdr(this, [this] { buildBadge(); }) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    m_membership->setLayout(new QHBoxLayout);
    m_membership->layout()->setContentsMargins(0, 0, kMembershipMargin, 0);
    // Stays hidden until buildRow finds both file information and an entry to show.
    m_membership->hide();
    m_share = makeButton(
        "assets/images/video_player/toolbar_share.svg", "分享",
        [] { toolkit::detach(header_actions::shareFile()); }, m_row);
    m_delete = makeButton(
        "assets/images/video_player/toolbar_delete.svg", "删除",
        [this] { toolkit::detach(header_actions::deleteFile(this)); }, m_row);
    m_download = makeButton(
        "assets/images/video_player/toolbar_download.svg", "下载",
        [this] { toolkit::detach(header_actions::downloadFile(this)); }, m_row);
    m_separator = new Separator(m_row);
    m_pip = makeButton(
        "assets/images/video_player/toolbar_entry_pip.svg", "小窗",
        [] { toolkit::detach(header_actions::handlerPip()); }, m_row);
    // The pin state is read at the tap rather than captured here, so the handler gets the current
    // one. The maximize button does the same.
    m_pin = makeButton(
        "assets/images/video_player/header_pin_inactive.svg", "置顶",
        [this] { header_actions::handlePinTop(viewModel().isPin); }, m_row);
    for (QWidget* item : {m_membership, static_cast<QWidget*>(m_share), static_cast<QWidget*>(m_delete),
                          static_cast<QWidget*>(m_download), m_separator, static_cast<QWidget*>(m_pip),
                          static_cast<QWidget*>(m_pin)}) {
        m_rowLayout->addWidget(item, 0, Qt::AlignVCenter);
    }
    // Without the Windows chrome these three buttons are not created, which is why later code
    // tests m_maximize before using it.
    if (m_windowsChrome) {
        m_minimize = makeButton(
            "assets/images/small.svg", "最小化", [] { header_actions::minimize(); }, m_row);
        m_maximize = makeButton(
            "assets/images/big.svg", "最大化",
            [this] { header_actions::handleMaximize(viewModel().isMaximize); }, m_row);
        m_close = makeButton(
            "assets/images/close.svg", "关闭", [] { header_actions::close(); }, m_row);
        for (QWidget* item : {m_minimize, m_maximize, m_close})
            m_rowLayout->addWidget(item, 0, Qt::AlignVCenter);
    }
    m_rowLayout->addSpacing(kTrailingGap);

    // A drag on the bar (the title included) moves the window, from the drag distance on.
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onDragStart([](QPoint, QPoint) { toolkit::detach(windowService().startDragging()); });
    // The pointer resting on the bar keeps the controls shown, as on any control.
    auto* hover = new toolkit::HoverArea(this);
    hover->onEnter([](QPointF) { useIdle().holdOn(); });

    // Fully opaque, the bar paints straight to the window: the effects' off-screen pass
    // runs only while it fades.
    for (auto* effect : {m_effect, m_badgeEffect}) effect->setEnabled(false);
    // A graphics effect serves one widget only, and the badge is not a child of the bar, so each
    // has an effect of its own.
    setGraphicsEffect(m_effect);
    m_badge->setGraphicsEffect(m_badgeEffect);
    m_badge->hide();
    m_fade.onValue([this](double opacity) { applyOpacity(opacity); });

    videoManager().addObserver(this);
    m_titleVm.connect(
        store(),
        [](const AppState& state) {
            return TitleVM{state.video.isPlaying, state.video.fileName};
        },
        [this](const TitleVM& vm) { setTitle(vm); });
    // The first build comes with this connect and uses the buttons, the fade and the badge, so all
    // of them must be set up above it.
    m_vm.connect(store(), &HeaderVM::of, [this](const HeaderVM& vm) { build(vm); });
    // After the first build: placing it lays the row out from the view model.
    setMembershipEntry(new CloudSVipEnter);
}

Header::~Header() {
    // The manager was given a pointer to this header and must drop it before the object is gone.
    videoManager().removeObserver(this);
    // The siblings go with the header.
    delete m_shade;
    delete m_badge;
}

// The bar's height, the title and the row all add this margin, so they shift together.
int Header::topMargin() const {
    return m_windowsChrome ? kWindowsTopMargin : 0;
}

void Header::placeIn(const QRect& window) {
    setGeometry(window.left(), window.top(), window.width(), topMargin() + kBarHeight);
    m_shade->setGeometry(window.left(), window.top(), window.width(), HeaderShade::kHeight);
    // Only moved: the badge sets its own size in HdrBadge::build, depending on whether the hint
    // shows.
    m_badge->move(window.left() + kBadgeLeft, window.top() + kBadgeTop);
}

void Header::raiseLayers() {
    // Each raise puts its widget on top of the siblings, so the order of calls is the stacking
    // from the bottom up: shade, bar, badge.
    m_shade->raise();
    raise();
    m_badge->raise();
}

void Header::setVisible(bool visible) {
    // The base call comes first, because buildBadge asks whether the header is visible and must
    // see the new state.
    QWidget::setVisible(visible);
    m_shade->setVisible(visible);
    if (visible) {
        // The badge is not simply shown with the bar: buildBadge keeps it hidden while the video
        // state has no sdrMode.
        buildBadge();
    } else {
        m_badge->hide();
    }
}

// Replaces the membership entry. The previous one is deleted and the new one becomes a child of
// the membership box; null leaves the box empty, and buildRow then hides it.
void Header::setMembershipEntry(QWidget* entry) {
    auto* layout = m_membership->layout();
    // takeAt hands over the layout item but does not delete the widget in it, so both are deleted
    // here.
    while (auto* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (entry) layout->addWidget(entry);
    buildRow();
}

IconButton* Header::button(Button which) const {
    switch (which) {
        case Button::share:
            return m_share;
        case Button::del:
            return m_delete;
        case Button::download:
            return m_download;
        case Button::pip:
            return m_pip;
        case Button::pin:
            return m_pin;
        case Button::minimize:
            return m_minimize;
        case Button::maximize:
            return m_maximize;
        case Button::close:
            return m_close;
    }
    return nullptr;
}

void Header::build(const HeaderVM& vm) {
    // The bar, the badge and the shade fade together, as each step of the animation goes through
    // applyOpacity.
    m_fade.animateTo(vm.hoverOff ? 0.0 : 1.0);
    m_pin->setIcon(vm.isPin ? QStringLiteral("assets/images/video_player/header_pin_active.svg")
                            : QStringLiteral("assets/images/video_player/header_pin_inactive.svg"));
    m_pin->setTooltipText(vm.isPin ? QStringLiteral("取消置顶") : QStringLiteral("置顶"));
    if (m_maximize) {
        m_maximize->setIcon(vm.isMaximize ? QStringLiteral("assets/images/restore.svg")
                                          : QStringLiteral("assets/images/big.svg"));
        m_maximize->setTooltipText(vm.isMaximize ? QStringLiteral("还原") : QStringLiteral("最大化"));
    }
    buildRow();
    buildBadge();
    update();
}

void Header::buildRow() {
    auto& manager = videoManager();
    // Read at each build: the file information arrives without a store change.
    const bool hasInfo = manager.fileInfo.has_value();
    const bool fileActions = hasInfo && !manager.video().isSharePreview;
    // The membership box shows for a share preview too, as it only needs file information and an
    // entry. The file buttons and the separator also need the file not to be a share preview.
    m_membership->setVisible(hasInfo && m_membership->layout()->count() > 0);
    for (QWidget* item : {static_cast<QWidget*>(m_share), static_cast<QWidget*>(m_delete),
                          static_cast<QWidget*>(m_download), m_separator}) {
        item->setVisible(fileActions);
    }
    // In full screen only the maximize button goes; minimize and close stay in the row.
    if (m_maximize) m_maximize->setVisible(!viewModel().isFullScreen);
    // Showing or hiding items changes the row's width, and with it the room left for the title.
    relayoutRow();
}

void Header::buildBadge() {
    const auto& video = store().state().video;
    // isVisibleTo the parent tells whether the header itself is hidden, even while the window is
    // not on screen yet.
    if (!isVisibleTo(parentWidget()) || !video.sdrMode) {
        m_badge->hide();
        return;
    }
    const HDRMode& mode = HeaderHdr::hdrMode();
    const bool switchable = toolkit::platformProfile().hdr == toolkit::Flavour::windows;
    // showTips can be true where the mode is not switchable; HdrBadge::build still hides the hint
    // then. Building before showing means the badge appears with its final size and mask.
    m_badge->build({.hdrMode = video.hdrMode,
                    .switchable = switchable,
                    .showTips = mode.contentSupportHDR.value_or(false) && mode.deviceSupportHDR &&
                                mode.enableShowHDRTips});
    m_badge->show();
}

void Header::setTitle(const TitleVM& vm) {
    // Apart from what toWrapLineString does to the name, a paused a.mp4 reads "暂停播放 - a.mp4", and
    // a playing one keeps just the leading space.
    m_title = (vm.isPlaying ? QString() : QStringLiteral("暂停播放 -")) + QStringLiteral(" ") +
              toWrapLineString(QString::fromStdString(vm.fileName));
    // An empty elided title makes the next paint compute it again.
    m_elidedTitle.clear();
    update();
}

QRect Header::titleRect() const {
    int left = kTitleLeft;
    int top = topMargin();
    if (!m_windowsChrome) {
        const bool fullScreen = viewModel().isFullScreen;
        left = fullScreen ? kTitleLeft : kMacTitleLeft;
        top += kMacTitleTop;
    }
    // The title ends where the row begins: from a left edge of 20 with the row at 500 it gets 480
    // px, and with the row at 10 it gets 0, so paintEvent draws nothing. Subtracting top from the
    // height keeps the lower edge at the bar's bottom, whatever offset was added above.
    return QRect(left, top, std::max(0, m_row->geometry().left() - left), topMargin() + kBarHeight - top);
}

// Opacity does not hide a widget from Qt: at 0 the bar is still visible in Qt's terms and can
// receive the pointer.
void Header::applyOpacity(double opacity) {
    for (auto* effect : {m_effect, m_badgeEffect}) {
        effect->setOpacity(opacity);
        effect->setEnabled(opacity < 1.0);
    }
    m_shade->setOpacity(opacity);
}

void Header::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayoutRow();
}

void Header::relayoutRow() {
    // Drops the layout's cached size, so that the hint read next reflects the items visible now.
    m_rowLayout->invalidate();
    const QSize row = m_rowLayout->sizeHint();
    // The header has no layout for the row, so it is placed by hand: a fixed distance from the
    // right edge and centred in the bar's height below the top margin.
    m_row->setGeometry(width() - kRowRightMargin - row.width(), topMargin() + (kBarHeight - row.height()) / 2,
                       row.width(), row.height());
    m_rowLayout->activate();
    // The row's left edge limits the title, so a text elided for the old position may no longer
    // fit.
    m_elidedTitle.clear();
    update();
}

void Header::paintEvent(QPaintEvent*) {
    const QRect area = titleRect();
    if (area.width() <= 0) return;
    QPainter painter(this);
    const QFont font = textFont(16);
    painter.setFont(font);
    // Elided once per text and width: the video beneath repaints the bar every frame.
    if (m_elidedTitle.isEmpty())
        m_elidedTitle = painter.fontMetrics().elidedText(m_title, Qt::ElideRight, area.width());
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_elidedTitle);
}

void Header::onDidUpdateFileInfo(VideoManager&) {
    m_hdr.onNewFile();
    buildRow();
}

void Header::onHDRStatusChange(bool switchRequestHDR, bool contentSupportHDR, bool deviceSupportHDR,
                               bool readyForHDR, bool playingInHDR) {
    // The constructor gave m_hdr a callback to buildBadge, so redrawing the badge after a status
    // is left to it.
    m_hdr.onHDRStatusChange(switchRequestHDR, contentSupportHDR, deviceSupportHDR, readyForHDR, playingInHDR);
}

}  // namespace pelk
