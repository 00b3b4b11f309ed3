#pragma once

#include <QString>
#include <QWidget>
#include <array>

namespace pelk {

class AudioPlayerHover;
class Popover;
struct AudioVM;

// The speed button at the right of the audio window's buttons: hovering opens a panel
// of six speeds under it, and a pick sets the speed and closes the panel. The label
// follows the store's speed (the shell can set it too); the panel marks the last pick.
class AudioPlayerSpeed : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<const char*, 6> speedList{"0.5", "0.7", "1.0", "1.2", "1.5", "2.0"};
    static constexpr int kPanelWidth = 308;
    static constexpr int kPanelHeight = 48;

    explicit AudioPlayerSpeed(QWidget* parent = nullptr);

    void build(const AudioVM& vm);

    // "倍速" at 1, otherwise the speed with one decimal and "x".
    static QString labelOf(double speed);
    QString label() const;
    int pickedIndex() const { return m_picked; }
    Popover* popover() const { return m_popover; }
    AudioPlayerHover* labelButton() const { return m_label; }
    // Picks entry `index` as a click on it would.
    void pick(int index);

private:
    QWidget* buildPanel();

    AudioPlayerHover* m_label;
    Popover* m_popover;
    int m_picked = 2;
};

}  // namespace pelk
