#pragma once

#include <QLabel>
#include <QPointer>

#include "toolkit/store/store_connector.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"
class QHBoxLayout;

namespace vell {

// The windowed top bar: the video's title in a 50 px box along the top edge, once
// the player is initialised. The title follows the store.
class VELLMiniTopBar : public ZentaBaseWidget {
    Q_OBJECT
public:
    QLabel* title() const { return m_title; }
    QWidget* box() const { return m_box; }

protected:
    QWidget* buildContent() override;
    void onRegisterEvent() override;
    void onRebuild() override;
    // The row the title stands in, for the variants to put more in front of it.
    QHBoxLayout* row() const { return m_row; }
    virtual void refreshBox(bool initialised);

    QPointer<QWidget> m_box;
    QHBoxLayout* m_row = nullptr;

private:
    QPointer<QLabel> m_title;
    struct Model {
        std::string title;
        bool initialised = false;
        bool operator==(const Model&) const = default;
    };
    toolkit::StoreConnector<Model> m_model{this};
};

// The full-screen top bar: the back arrow that leaves full screen, then the title.
class VELLFullTopBar : public VELLMiniTopBar {
    Q_OBJECT
public:
    KitIconButton* backButton() const { return m_back; }

protected:
    QWidget* buildContent() override;
    void refreshBox(bool initialised) override;

private:
    QPointer<KitIconButton> m_back;
};

}  // namespace vell
