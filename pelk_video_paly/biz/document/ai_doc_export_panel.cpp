/*
 * Shows the export formats as a menu and starts an export on click. The connector passes the view
 * model to build, which makes one child row per option inside the hover surface. Clicks are
 * handled by the panel, which maps the pointer to a row index and uses it to look up the option,
 * so rows and options must stay in the same order.
 */
#include "pelk_video_paly/biz/document/ai_doc_export_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "pelk_video_paly/biz/ai/ai_doc_actions.h"
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/widgets/ai_doc_hover_wrapper.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

namespace {

// One format: its label at the left, the badge at the right. The highlight under it is
// the surface's.
class AiDocExportOption : public QWidget {
public:
    explicit AiDocExportOption(const QString& label) : m_label(label) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(255, 255, 255, 230));
        painter.drawText(rect().adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_label);
        // In a row 120 wide and 32 high the badge starts at x 79 and y 8, leaving 13 pixels at its
        // right.
        const QRectF badge(width() - 1 - 12 - 28, (height() - 1) / 2 - 7, 28, 14);
        toolkit::IconCache::instance().paint(painter, badge,
                                             assetResource(QString::fromLatin1(AiDocExportPanel::kBadge)));
    }

private:
    QString m_label;
};

const AiDocHoverWrapper::Ink kRowInk{6, QColor(255, 255, 255, 20), QColor(255, 255, 255, 31)};

}  // namespace

// The column is made first because the surface's constructor takes it; the members are declared in
// that order.
AiDocExportPanel::AiDocExportPanel(QWidget* parent)
    : MenuCard(parent), m_column(new QWidget), m_surface(new AiDocHoverWrapper(m_column, this)) {
    setCursor(Qt::PointingHandCursor);
    setFont(pixelTextFont(13));
    // Every view model equals every other, so the open menu is built once.
    m_connector.connect(
        store(), [](const AppState&) { return DocPanelViewModel::make(); },
        [this](const DocPanelViewModel& vm) { build(vm); });
}

void AiDocExportPanel::build(const DocPanelViewModel& vm) {
    const int rows = int(vm.supportOptions.size());
    setRows(kWidth, rows);
    m_surface->setGeometry(kPadding, kPadding, kWidth - 2 * kPadding, rows * kRowHeight);
    // The old rows are deleted before new ones are made, so m_rows holds no pointer to a deleted
    // row once it is cleared.
    for (QWidget* row : m_rows) delete row;
    m_rows.clear();
    for (int i = 0; i < rows; ++i) {
        auto* row = new AiDocExportOption(label(i));
        row->setParent(m_column);
        row->setGeometry(0, i * kRowHeight, kWidth - 2 * kPadding, kRowHeight);
        // Needed when the menu is already open, as a child added to a visible parent starts
        // hidden.
        row->show();
        m_surface->addButton(row, kRowInk);
        m_rows.push_back(row);
    }
    update();
}

// An index outside the view model's options throws, since the lookup is checked.
QString AiDocExportPanel::label(int row) const {
    return QStringLiteral("导出") + QString::fromStdString(viewModel().supportOptions.at(row).showName());
}

int AiDocExportPanel::hoveredRow() const {
    const auto it = std::find(m_rows.begin(), m_rows.end(), m_surface->hoveredButton());
    // A hovered button that is not among the current rows, or none at all, gives -1.
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

void AiDocExportPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int row = rowAt(event->position().toPoint());
    if (row < 0) return;
    // The option is copied before the dispatch, so the export and the report name the same format
    // whatever the action changes.
    const DocPanelExportOption option = viewModel().supportOptions.at(row);
    // Detached, so the report below counts the click and not a finished export.
    toolkit::detach(store().dispatch(ExportDocAction{option}));
    auto args = videoManager().statBizArgs();
    args["export_format"] = option.statName();
    videoStat().report(AISummaryStat::clickAsrExport(), args);
}

}  // namespace pelk
