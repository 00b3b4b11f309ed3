#pragma once

#include <QWidget>

#include "pelk_video_paly/store/app_state.h"
#include "toolkit/async/task.h"
#include "toolkit/store/store_connector.h"

namespace toolkit {
class Tooltip;
}

namespace pelk {

class ExposureWidget;

// The control bar's "AI总结" button, for a cloud video that is not a share preview
// while the remote switch allows it: opens the side panel on the AI summary tab (and
// makes the courseware tab available with it), or closes the panel when that tab shows.
// Each appearance of the button is reported once.
class AiEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{64, 32};
    static constexpr const char* kEnableKey = "cloud_video_ai_entry_enable";

    struct VM {
        bool show = false;
        bool open = false;  // the side panel shows the AI summary tab
        bool operator==(const VM&) const = default;
    };
    static VM viewModelOf(const AppState& state);

    explicit AiEntry(QWidget* parent = nullptr);

    const VM& viewModel() const { return m_vm.viewModel(); }
    // The button while it shows, else null.
    QWidget* button() const;
    toolkit::Tooltip* tooltip() const { return m_tooltip; }
    // The tap's work, given whether the summary tab showed.
    [[nodiscard]] static toolkit::Task<void> handleEntryClicked(bool open);

private:
    void build(const VM& vm);

    QWidget* m_button;
    ExposureWidget* m_exposure;
    toolkit::Tooltip* m_tooltip;
    toolkit::StoreConnector<VM> m_vm{this};
};

}  // namespace pelk
