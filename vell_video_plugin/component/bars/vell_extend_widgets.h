#pragma once

#include <QPointer>
#include <optional>

#include "toolkit/store/store_connector.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"
#include "vell_video_plugin/store/player_store_state.h"

namespace vell {

// An extension slot: the view the player configuration names for the current player
// state, or nothing. Top and bottom slots behave alike and differ only in where the
// trees place them.
class VELLExtendSlot : public ZentaBaseWidget {
    Q_OBJECT
public:
    QWidget* stateView() const { return m_view; }

protected:
    QWidget* buildContent() override;
    void onRegisterEvent() override;

private:
    void show(std::optional<PlayerState> state);

    QPointer<QWidget> m_area;
    QPointer<QWidget> m_view;
    toolkit::StoreConnector<std::optional<PlayerState>> m_state{this};
};

class VELLTopExtendWidget : public VELLExtendSlot {
    Q_OBJECT
};

class VELLBottomExtendWidget : public VELLExtendSlot {
    Q_OBJECT
};

}  // namespace vell
