#pragma once

#include <QPointer>

#include "pelk_video_paly/component/frosted_glass.h"
#include "toolkit/async/task.h"

namespace pelk {

class SettingPanelItem;

// The settings pop-up: switches for playing the next episode at the end, the AI
// section marks and the note marks of the progress bar. Each change is stored at once
// (the progress bar hears it through the settings observers). The switches show off
// until the stored settings have loaded.
class SettingPanel : public FrostedGlass {
    Q_OBJECT
public:
    static constexpr int kPadding = 6;
    static constexpr int kSpacing = 6;

    explicit SettingPanel(QWidget* parent = nullptr);

    SettingPanelItem* autoPlayItem() const { return m_autoPlay; }
    SettingPanelItem* sectionItem() const { return m_section; }
    SettingPanelItem* noteMarkItem() const { return m_noteMark; }

private:
    enum class Row { autoPlay, section, noteMark };
    [[nodiscard]] static toolkit::Task<void> load(QPointer<SettingPanel> self);
    [[nodiscard]] static toolkit::Task<void> change(QPointer<SettingPanel> self, Row row, bool value);

    SettingPanelItem* m_autoPlay;
    SettingPanelItem* m_section;
    SettingPanelItem* m_noteMark;
};

}  // namespace pelk
