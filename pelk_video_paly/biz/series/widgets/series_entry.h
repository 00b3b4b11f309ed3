#pragma once

#include <QWidget>

#include "pelk_video_paly/store/app_state.h"
#include "toolkit/store/store_connector.h"

namespace toolkit {
class Tooltip;
}

namespace pelk {

// The control bar's "选集" button: opens the side panel on the series tab, or closes
// it again. Shown only where a series or folder list can exist (a cloud video that is
// not a share preview); its exposure is reported either way.
class SeriesEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{46, 32};

    struct VM {
        bool enable = false;
        bool active = false;  // the side panel shows the series tab
        bool operator==(const VM&) const = default;
    };
    static VM viewModelOf(const AppState& state);

    explicit SeriesEntry(QWidget* parent = nullptr);

    const VM& viewModel() const { return m_vm.viewModel(); }
    toolkit::Tooltip* tooltip() const { return m_tooltip; }
    // The click's work.
    void handleEntryClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build(const VM& vm);

    toolkit::Tooltip* m_tooltip;
    toolkit::StoreConnector<VM> m_vm{this};
};

}  // namespace pelk
