#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "pelk_video_paly/store/window_state.h"
#include "pelk_video_paly/widgets/video_paly/shortcut_keys.h"
#include "toolkit/async/task.h"
#include "toolkit/store/store_connector.h"

namespace vell {
class ZentaPlayer;
}

namespace pelk {

struct AppState;
class CenterControl;
class DovrToastWidget;
class EpisodeAutoPlayAlert;
class Header;
class PipControl;
class SidePanelContainer;
class SubtitleRender;
class Toolbar;
class VideoLoading;
class VideoLoadingContainer;
class VideoPlayerContent;

// The video window: runs the window's start steps, starts playback when first shown,
// and lays the picture, its covers, the controls and the side panel out in the window
// style's layout. Keys go to the shortcuts while no modal is open.
class Video : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    // What the layout depends on.
    struct VM {
        WindowStyle style = WindowStyle::normal;
        bool subPanelOpen = false;
        bool hoverOff = false;

        bool operator==(const VM&) const = default;
    };
    static VM viewModelOf(const AppState& state);

    explicit Video(QWidget* parent = nullptr);
    ~Video() override;

    void onPlayerCreate(VideoManager& manager) override;
    // None until a player has been created.
    vell::ZentaPlayer* playerView() const;

    VideoPlayerContent* playerContent() const { return m_playerContent; }
    VideoLoadingContainer* cover() const { return m_cover; }
    // The buffering spinner.
    VideoLoading* spinner() const { return m_spinner; }
    DovrToastWidget* dovrToastWidget() const { return m_dovrToast; }
    EpisodeAutoPlayAlert* autoPlayAlert() const { return m_autoPlayAlert; }
    SidePanelContainer* sidePanel() const { return m_sidePanel; }
    Header* header() const { return m_header; }
    Toolbar* toolbar() const { return m_toolbar; }
    PipControl* pipControl() const { return m_pipControl; }
    CenterControl* centerControl() const { return m_centerControl; }
    SubtitleRender* subtitleRender() const { return m_subtitle; }
    const VM& viewModel() const { return m_vm.viewModel(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] static toolkit::Task<void> init(std::string playerId);
    // The screen's own reactions on the event bus, after the manager's.
    void monitor();
    void build(const VM& vm);
    void relayout();
    void takeFocus();

    bool m_playerRequested = false;
    ShortcutKeyRouter m_shortcutKeys{this};
    VideoPlayerContent* m_playerContent;
    VideoLoadingContainer* m_cover;
    SubtitleRender* m_subtitle;
    VideoLoading* m_spinner;
    Toolbar* m_toolbar;
    EpisodeAutoPlayAlert* m_autoPlayAlert;
    DovrToastWidget* m_dovrToast;
    CenterControl* m_centerControl;
    SidePanelContainer* m_sidePanel;
    PipControl* m_pipControl;
    Header* m_header;
    toolkit::StoreConnector<VM> m_vm{this};
    std::vector<EventBus::Registration> m_busRegistrations;
};

}  // namespace pelk
