#pragma once

#include <QWidget>
#include <functional>

#include "pelk_video_paly/biz/series/exposure_widget.h"

namespace toolkit {
class Tooltip;
}

namespace pelk {

// The HDR badge under the title bar: a dark 64 by 32 px mark with the HDR or SDR icon
// and, while HDR is new to the user, a blue hint under it. Only the mark and the hint
// take the pointer; a tap on either switches.
class HdrBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMarkWidth = 64;
    static constexpr int kMarkHeight = 32;
    static constexpr int kIconSize = 20;
    static constexpr int kHintWidth = 188;
    static constexpr int kHintHeight = 24;
    // From the mark's top to the hint's.
    static constexpr int kHintTop = 40;

    struct VM {
        bool hdrMode = false;
        // The Windows flavour: icon per mode, tooltip, switch.
        bool switchable = false;
        bool showTips = false;
        bool operator==(const VM&) const = default;
    };

    explicit HdrBadge(std::function<void()> onTap, QWidget* parent = nullptr);

    void build(const VM& vm);
    const VM& viewModel() const { return m_vm; }
    QString icon() const;
    toolkit::Tooltip* tooltip() const { return m_tooltip; }
    QWidget* mark() const { return m_mark; }
    QWidget* hint() const { return m_hint; }

private:
    VM m_vm;
    QWidget* m_markBox;
    QWidget* m_hintBubble;
    ExposureWidget* m_mark;
    ExposureWidget* m_hint;
    toolkit::Tooltip* m_tooltip;
};

}  // namespace pelk
