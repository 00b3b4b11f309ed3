#pragma once

#include <QWidget>

#include "pelk_video_paly/store/app_state.h"
#include "toolkit/store/store_connector.h"
#include "toolkit/ui/tween.h"

class QGraphicsOpacityEffect;

namespace pelk {

// The collapse handle at the right edge of the video, vertically centred: opens the
// side panel from the normal style and closes it from the panel style. It fades with
// the controls; in the normal style it is there only while they show, in the panel
// style always (so it stays clickable while faded). Never for a share preview.
class CenterControl : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{20, 80};
    static constexpr int kArrowSize = 20;
    static constexpr double kCornerRadius = 6;
    static constexpr std::int64_t kFadeMs = 300;
    // Half a turn: the arrow points into the video while the panel is folded.
    static constexpr double kFoldedTurn = 3.14;
    static constexpr const char* kArrow = "assets/images/video_player/video_panel_arrow.svg";

    struct VM {
        bool hoverOff = false;
        WindowState window;
        bool isPreviewVideo = false;
        bool operator==(const VM&) const = default;
    };
    static VM viewModelOf(const AppState& state);

    explicit CenterControl(QWidget* parent = nullptr);

    // Takes its place at the right edge of `videoArea`.
    void placeIn(const QRect& videoArea);
    // The handle is there (else an empty box the pointer passes through).
    bool hasHandle() const { return m_hasHandle; }
    double opacity() const { return m_fade.value(); }
    // The arrow's turn in radians.
    double arrowTurn() const;
    void handleTap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build(const VM& vm);
    void applyOpacity(double opacity);

    bool m_hasHandle = false;
    QGraphicsOpacityEffect* m_effect;
    toolkit::Tween m_fade;
    toolkit::StoreConnector<VM> m_vm{this};
};

}  // namespace pelk
