/*
 * Assembles the player window out of stacked child widgets and keeps their visibility, geometry
 * and stacking in step with the window style held in the store. A store change arrives through
 * m_vm as a small view model and goes to build, which switches the layers and then calls relayout;
 * a resize or a newly created player calls relayout directly. Playback is requested once, on the
 * first show, and the manager reports the player back through onPlayerCreate. The manager's
 * observer entry and a bus handler point at this widget, so the destructor takes them off again.
 */
#include "pelk_video_paly/widgets/video_paly/video.h"

#include <QKeyEvent>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/common/toast_overlay.h"
#include "pelk_video_paly/biz/episode/widgets/episode_auto_play_alert.h"
#include "pelk_video_paly/biz/pic_in_pic/pip_control.h"
#include "pelk_video_paly/component/image_preview/image_preview_helper.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/startup.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_hooks.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/launch_time_report.h"
#include "pelk_video_paly/widgets/open_player_report.h"
#include "pelk_video_paly/widgets/page_background.h"
#include "pelk_video_paly/widgets/video_paly/dovr_toast.h"
#include "pelk_video_paly/widgets/video_paly/header/header.h"
#include "pelk_video_paly/widgets/video_paly/player_content.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/center_control.h"
#include "pelk_video_paly/widgets/video_paly/side_panel_container.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/toolbar.h"
#include "pelk_video_paly/widgets/video_paly/video_loading.h"
#include "pelk_video_paly/widgets/video_paly/video_loading_container.h"
#include "pelk_video_paly/widgets/video_paly/widget/subtitle/subtitle_render.h"
#include "toolkit/core/singletons.h"
#include "toolkit/ui/modal_layer.h"
#include "vell_video_plugin/component/player/zenta_player.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace pelk {
namespace {

constexpr std::int64_t kAudioNoDriverToastMs = 5000;
constexpr std::int64_t kResumeToastMs = 3000;

// Gives an empty id instead of failing when the payload is not Json, is not an object, or holds no
// string under the key: {"playerId": "a1"} gives "a1", while {"playerId": 7} gives "".
std::string changedPlayerId(const std::any& request) {
    const auto* map = std::any_cast<toolkit::Json>(&request);
    if (!map || !map->is_object()) return {};
    const auto it = map->find("playerId");
    return it != map->end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The sub-panel's state is folded into a yes or no: moving from one open sub-panel to another
// gives an equal VM, as the layout only needs to know whether one is open.
Video::VM Video::viewModelOf(const AppState& state) {
    return {.style = state.window.style,
            .subPanelOpen = state.window.subPanelState != SubPanelState::none,
            .hoverOff = state.video.hoverOff};
}

Video::Video(QWidget* parent)
    : QWidget(parent),
      m_playerContent(new VideoPlayerContent(this)),
      m_cover(new VideoLoadingContainer(this)),
      m_subtitle(new SubtitleRender(this)),
      m_spinner(new VideoLoading(false, QString(), this)),
      m_toolbar(new Toolbar(this)),
      m_autoPlayAlert(new EpisodeAutoPlayAlert(this)),
      m_dovrToast(new DovrToastWidget(this)),
      m_centerControl(new CenterControl(this)),
      m_sidePanel(new SidePanelContainer(this)),
      m_pipControl(new PipControl(this)),
      m_header(new Header(this)) {
    fillPageBackground(this, Qt::black);
    setFocusPolicy(Qt::StrongFocus);
    new ToastOverlay(this);
    reportLaunchTime(this);
    toolkit::detach(init(electronChannel().mediaSource().playerId));
    videoManager().addObserver(this);
    // Connected last, because build and relayout use the child widgets and those must exist before
    // a view model can arrive.
    m_vm.connect(store(), &Video::viewModelOf, [this](const VM& vm) { build(vm); });
}

Video::~Video() {
    videoManager().removeObserver(this);
    // The window lives as long as the process; a view that goes earlier (tests) must
    // not be called afterwards.
    if (!toolkit::Singleton<EventBus>::exists()) return;
    for (const auto& registration : m_busRegistrations) eventBus().remove(registration);
}

// Static and given its id by value, the coroutine holds nothing of the widget and keeps its own
// copy across the wait, so it does not depend on the window still being there. The success report
// is made only after the user info update has completed.
toolkit::Task<void> Video::init(std::string playerId) {
    store().dispatch(UpdateVideoPlayerInfoAction{.playerId = playerId});
    toskReport().initialization();
    co_await ElectronChannel::updateUserInfo();
    reportOpenPlayerSuccess();
}

void Video::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window can be hidden and shown again; the flag keeps later shows from requesting a second
    // player and binding the bus handlers twice.
    if (!m_playerRequested) {
        m_playerRequested = true;
        // The manager binds its listeners before its first wait, so the screen's own,
        // bound next, run before them.
        toolkit::detach(startupStep(playbackHooks().createPlayer()));
        monitor();
    }
    takeFocus();
}

void Video::monitor() {
    auto& bus = eventBus();
    m_busRegistrations.push_back(bus.on("videoChanged", [this](const std::any& request) {
        // With a player the manager handles the change alone.
        if (playerView()) return;
        // A payload without a usable id stores an empty one here, and the window is shown all the
        // same.
        store().dispatch(UpdateVideoPlayerInfoAction{.playerId = changedPlayerId(request)});
        toolkit::detach(windowService().show());
    }));
    m_busRegistrations.push_back(bus.on("onAudioNoDriver", [](const std::any&) {
        Toast::toast("未检测到音频输出设备，建议插入耳机/音箱后重试",
                     ToastOptions{.duration = kAudioNoDriverToastMs, .type = ToastType::text});
    }));
    m_busRegistrations.push_back(bus.on("onInit", [](const std::any&) {
        auto& state = store().mutableState();
        const std::int64_t lastPlayTime = state.video.lastPlayTime;
        // Outside the normal style the position stays in the state, so a later onInit in the
        // normal style can still announce it.
        if (lastPlayTime <= 0 || !state.window.isNormalStyle()) return;
        // In place: shown once per loaded video, without a rebuild.
        state.video.lastPlayTime = 0;
        Toast::toast("上次观看至 " + CommonUtil::formatDuration(lastPlayTime) + "  已为你自动续播",
                     ToastOptions{.duration = kResumeToastMs, .type = ToastType::text});
    }));
}

void Video::onPlayerCreate(VideoManager& manager) {
    const auto player = manager.vellPlayer();
    if (!player) return;
    m_playerContent->setPlayer(player.get());
    // The layout is run again so that the new picture is placed now, not at the next resize or
    // view model change.
    relayout();
}

vell::ZentaPlayer* Video::playerView() const {
    return m_playerContent->playerView();
}

void Video::build(const VM& vm) {
    Toast::setContext(this);
    ImagePreviewHelper::setContext(this);
    const bool pip = vm.style == WindowStyle::pip;
    m_playerContent->setInteractive(!pip);
    m_playerContent->setHoverOff(vm.hoverOff);
    // The auto-play alert is not in this list: relayout takes it out of the way in the
    // picture-in-picture style by giving it an empty area.
    for (QWidget* normalOnly : std::initializer_list<QWidget*>{m_cover, m_subtitle, m_spinner, m_toolbar,
                                                               m_dovrToast, m_centerControl, m_header}) {
        normalOnly->setVisible(!pip);
    }
    m_pipControl->setVisible(pip);
    m_sidePanel->setVisible(vm.style == WindowStyle::panel);
    m_sidePanel->setSubPanelOpen(vm.subPanelOpen);
    relayout();
    takeFocus();
}

// Reads the view model from m_vm instead of taking it as an argument, so a resize or a new player
// can run it without a store change.
void Video::relayout() {
    const VM& vm = m_vm.viewModel();
    const QRect whole = rect();
    if (vm.style == WindowStyle::pip) {
        // No alert over the picture-in-picture controls.
        m_autoPlayAlert->placeIn(QRect());
        m_playerContent->setGeometry(whole);
        m_pipControl->setGeometry(whole);
        m_pipControl->raise();
        return;
    }
    // The panel's width is taken off the video, not laid over it. With a window 1000 wide and a
    // panel of 300, videoArea covers x 0 to 699, content is 699 wide and the side panel starts at
    // 700, since QRect::right() is the last column inside. In a window narrower than the panel the
    // video's width stops at 0.
    const int panelWidth = vm.style == WindowStyle::panel ? SidePanelContainer::widthFor(vm.subPanelOpen) : 0;
    const QRect videoArea(0, 0, std::max(0, width() - panelWidth), height());
    // The picture keeps a pixel clear on its right edge.
    const QRect content = videoArea.adjusted(0, 0, -1, 0);
    m_playerContent->setGeometry(content);
    m_cover->placeIn(content);
    // The alert is the size of its panel: the video around it keeps its clicks.
    m_autoPlayAlert->placeIn(content);
    for (QWidget* layer : std::initializer_list<QWidget*>{m_subtitle, m_spinner, m_dovrToast}) {
        layer->setGeometry(content);
    }
    m_centerControl->placeIn(content);
    m_toolbar->placeIn(content);
    if (panelWidth > 0) {
        m_sidePanel->setGeometry(videoArea.right() + 1, SidePanelContainer::kTopMargin, panelWidth,
                                 std::max(0, height() - SidePanelContainer::kTopMargin));
    }
    m_header->placeIn(whole);
    // Bottom to top, as drawn.
    for (QWidget* layer :
         std::initializer_list<QWidget*>{m_cover, m_subtitle, m_spinner, m_toolbar, m_autoPlayAlert,
                                         m_dovrToast, m_centerControl, m_sidePanel}) {
        // Each raise puts a widget above all its siblings, so the last in the list ends on top.
        // The picture is not raised here and stays beneath them.
        layer->raise();
    }
    m_header->raiseLayers();
}

// build can run before the window is visible, and the request is then dropped; showEvent makes it
// again.
void Video::takeFocus() {
    // An open modal holds the keys until it closes.
    if (!isVisible() || toolkit::ModalLayer::of(this).top()) return;
    setFocus(Qt::OtherFocusReason);
}

void Video::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// A key the router does not take goes to the base class, whose default leaves it unaccepted so
// that a parent widget can have it.
void Video::keyPressEvent(QKeyEvent* event) {
    if (!m_shortcutKeys.route(event)) QWidget::keyPressEvent(event);
}

void Video::keyReleaseEvent(QKeyEvent* event) {
    if (!m_shortcutKeys.route(event)) QWidget::keyReleaseEvent(event);
}

}  // namespace pelk
