#pragma once

#include <QWidget>

#include "toolkit/store/store_connector.h"

class QWheelEvent;

namespace toolkit {
class ContinuousSlider;
}

namespace pelk {

class Popover;
class VolumePanel;

// The volume control of the control bar: a speaker icon that mutes and unmutes, a
// pop-up with a vertical slider (0 to 100) and the volume as a number, and wheel steps
// of 5 over the icon and the pop-up, up to 200 where the louder range is allowed. At
// exactly 100 with that range a hint says how to go further. It shows the store's
// volume.
class Volume : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 32;
    static constexpr int kSideSpace = 10;
    static constexpr int kWheelStep = 5;

    explicit Volume(QWidget* parent = nullptr);

    QWidget* icon() const { return m_icon; }
    Popover* popover() const { return m_popover; }
    VolumePanel* panel() const;
    bool muteIconShown() const { return m_volume <= 0; }
    // The icon's click.
    void onVolume(double current);
    // The next volume of a wheel step from `volume`: down with a downward scroll,
    // otherwise up, within 0 and the allowed maximum.
    static double wheelVolume(double volume, double dy);

    QSize sizeHint() const override { return {kIconSize + 2 * kSideSpace, kIconSize}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* buildPanel();
    void fill(VolumePanel& shown) const;
    void handlerVolume(double volume);
    void handlePointerScrollEvent(const QWheelEvent& event);

    bool m_visible = false;
    double m_volume = 0;
    QWidget* m_icon;
    Popover* m_popover;
    toolkit::StoreConnector<double> m_store{this};
};

// The pop-up of the volume control: the frosted 48 x 164 panel with the number and the
// slider, and over its top-right corner, at exactly 100 with the louder range, the hint
// "按↑或滚轮向上继续增大音量".
class VolumePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 48;
    static constexpr int kPanelHeight = 164;
    static constexpr int kSliderHeight = 114;
    // The hint's box, its top 28 px above the panel's and its right edge 62 px (48 in
    // the panel and picture-in-picture styles) right of the panel's.
    static constexpr int kHintWidth = 172;
    static constexpr int kHintHeight = 24;
    static constexpr int kHintRise = 28;
    static constexpr int kHintReachNormal = 62;
    static constexpr int kHintReachOther = 48;
    // The whole pop-up spans the panel and both places of the hint.
    static constexpr int kPanelLeft = kHintWidth - kPanelWidth - kHintReachOther;
    static constexpr int kWidth = kPanelLeft + kPanelWidth + kHintReachNormal;
    static constexpr int kHeight = kHintRise + kPanelHeight;

    explicit VolumePanel(QWidget* parent = nullptr);

    void setVolume(double volume, bool hint, bool normalStyle);
    QRect panelRect() const { return {kPanelLeft, kHintRise, kPanelWidth, kPanelHeight}; }
    QRect hintRect() const;
    bool hintShown() const { return m_hint; }
    QString number() const { return m_number; }
    toolkit::ContinuousSlider* slider() const { return m_slider; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_number;
    bool m_hint = false;
    bool m_normalStyle = true;
    toolkit::ContinuousSlider* m_slider;
};

}  // namespace pelk
