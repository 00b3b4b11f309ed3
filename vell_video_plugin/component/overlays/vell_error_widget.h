#pragma once

#include <QLabel>
#include <QPointer>
#include <optional>

#include "toolkit/store/store_connector.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"
#include "vell_video_plugin/store/player_store_state.h"

namespace vell {

// The kit's error screen: black over the player, with a refresh button that asks the
// page to retry and the message, while the player is in error.
class VELLErrorWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    QLabel* message() const { return m_message; }
    KitIconButton* refreshButton() const { return m_refresh; }
    bool showsError() const;

protected:
    QWidget* buildContent() override;
    void onRegisterEvent() override;
    void onRebuild() override;

private:
    struct Model {
        std::optional<PlayerState> state;
        std::optional<ErrorInfo> error;
        bool operator==(const Model&) const = default;
    };
    toolkit::StoreConnector<Model> m_model{this};
    QPointer<QWidget> m_layer;
    QPointer<QLabel> m_message;
    QPointer<KitIconButton> m_refresh;
};

}  // namespace vell
