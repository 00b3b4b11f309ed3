#pragma once

#include <QPointer>
#include <optional>

#include "toolkit/time/clock.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"
#include "vell_video_plugin/component/kit_ui/kit_spinner.h"

namespace vell {

// What the three loading views share: a centred spinner that shows or not.
class VELLSpinnerView : public ZentaBaseWidget {
    Q_OBJECT
public:
    VELLSpinnerView();
    bool needVideoEvent() const override { return true; }
    KitSpinner* spinner() const { return m_spinner; }

protected:
    QWidget* buildContent() override;
    void onRebuild() override;
    virtual bool spinnerShown() const = 0;
    virtual QString spinnerText() const { return {}; }
    const VideoPlayerValue* value() const;

private:
    QPointer<KitSpinner> m_spinner;
};

// The spinner while a player is being prepared: from 500 ms after loading starts until
// the player is initialised.
class VELLLoadingInitWidget : public VELLSpinnerView {
    Q_OBJECT
public:
    static constexpr std::int64_t kDelayMs = 500;

protected:
    void videoEventListener(const VideoStateEvent& event) override;
    bool spinnerShown() const override;

private:
    bool m_visible = false;
    toolkit::ScopedTimer m_delay;
};

// The spinner with the buffer percentage while the player buffers.
class VELLLoadingWidget : public VELLSpinnerView {
    Q_OBJECT
protected:
    void videoEventListener(const VideoStateEvent& event) override;
    bool spinnerShown() const override;
    QString spinnerText() const override;
};

// The buffering spinner with its percentage, shown 500 ms after a new percentage.
class VELLPercentWidget : public VELLSpinnerView {
    Q_OBJECT
public:
    static constexpr std::int64_t kDelayMs = 500;
    bool visibleFlag() const { return m_visible; }

protected:
    void videoEventListener(const VideoStateEvent& event) override;
    bool spinnerShown() const override;
    QString spinnerText() const override;

private:
    bool m_visible = false;
    std::optional<int> m_lastPercent;
    toolkit::ScopedTimer m_delay;
};

}  // namespace vell
