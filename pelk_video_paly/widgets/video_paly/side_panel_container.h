#pragma once

#include <QWidget>

namespace pelk {

class VideoMainPanel;
class VideoSubPanel;

// The side panel's box in the panel style: 354 px wide, 709 px with the sub-panel
// beside the main one behind a thin divider; rounded top corners over a vertical
// gradient.
class SidePanelContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 354;
    static constexpr double kDividerWidth = 0.5;
    static constexpr int kWidthWithSubPanel = 709;
    static constexpr int kTopMargin = 52;
    static constexpr double kCornerRadius = 8.0;

    explicit SidePanelContainer(QWidget* parent = nullptr);

    static int widthFor(bool subPanelOpen) { return subPanelOpen ? kWidthWithSubPanel : kPanelWidth; }
    void setSubPanelOpen(bool open);
    bool subPanelOpen() const { return m_subPanelOpen; }
    VideoMainPanel* mainPanel() const { return m_main; }
    VideoSubPanel* subPanel() const { return m_sub; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPanels();

    VideoMainPanel* m_main;
    VideoSubPanel* m_sub;
    bool m_subPanelOpen = false;
};

}  // namespace pelk
