#pragma once

#include <QWidget>
#include <memory>

namespace toolkit {
class HoverArea;
class TapRecognizer;
}  // namespace toolkit

namespace vell {
class ZentaPlayer;
class ZentaPlayerController;
}  // namespace vell

namespace pelk {

class FixedMouseRegion;

// The video picture and what the pointer does on it. The surface (a pointer region
// whose moves count as user input and whose cursor hides with the controls) holds the
// player view once a player exists. While interactive (every style but
// picture-in-picture) a click toggles play, a double click toggles full screen, a
// drag moves the window, and the pointer leaving the picture for the controls keeps
// them shown.
class VideoPlayerContent : public QWidget {
    Q_OBJECT
public:
    explicit VideoPlayerContent(QWidget* parent = nullptr);

    // Shows `controller`'s picture; the view is made again only for another player.
    void setPlayer(vell::ZentaPlayerController* controller);
    vell::ZentaPlayer* playerView() const { return m_playerView; }
    FixedMouseRegion* surface() const { return m_surface; }

    void setInteractive(bool interactive) { m_interactive = interactive; }
    bool isInteractive() const { return m_interactive; }
    // The controls are hidden: so is the cursor over the picture.
    void setHoverOff(bool hoverOff);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void handleClick();
    void handleDoubleClick();

    FixedMouseRegion* m_surface;
    vell::ZentaPlayer* m_playerView = nullptr;
    toolkit::HoverArea* m_hover;
    toolkit::TapRecognizer* m_taps;
    bool m_interactive = true;
};

}  // namespace pelk
