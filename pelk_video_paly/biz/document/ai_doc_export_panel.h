#pragma once

#include <QWidget>
#include <vector>

#include "pelk_video_paly/biz/document/doc_panel_view_model.h"
#include "pelk_video_paly/component/menu_card.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class AiDocHoverWrapper;

// The transcript's export menu: one row per format of the export view model, each with
// its label at the left and the SVIP badge at the right, on a hover surface that
// highlights the row under the pointer. A click starts the export in that format and
// reports it.
class AiDocExportPanel : public MenuCard {
    Q_OBJECT
public:
    static constexpr int kWidth = 132;
    static constexpr const char* kBadge = "assets/images/video_player/label_svip.png";

    explicit AiDocExportPanel(QWidget* parent = nullptr);

    const DocPanelViewModel& viewModel() const { return m_connector.viewModel(); }
    QString label(int row) const;
    int hoveredRow() const;
    QWidget* row(int index) const { return m_rows.at(size_t(index)); }
    AiDocHoverWrapper* surface() const { return m_surface; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build(const DocPanelViewModel& vm);

    QWidget* m_column;
    AiDocHoverWrapper* m_surface;
    std::vector<QWidget*> m_rows;
    toolkit::StoreConnector<DocPanelViewModel> m_connector{this};
};

}  // namespace pelk
