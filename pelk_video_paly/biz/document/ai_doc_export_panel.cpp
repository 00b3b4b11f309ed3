#include "pelk_video_paly/biz/document/ai_doc_export_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "pelk_video_paly/biz/ai/ai_doc_actions.h"
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

AiDocExportPanel::AiDocExportPanel(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFont(pixelTextFont(13));
    // Every view model equals every other, so the open menu is built once.
    m_connector.connect(
        store(), [](const AppState&) { return DocPanelViewModel::make(); },
        [this](const DocPanelViewModel& vm) { build(vm); });
}

void AiDocExportPanel::build(const DocPanelViewModel& vm) {
    setFixedSize(kWidth, int(vm.supportOptions.size()) * kRowHeight + 2 * kPadding);
    update();
}

QString AiDocExportPanel::label(int row) const {
    return QStringLiteral("导出") + QString::fromStdString(viewModel().supportOptions.at(row).showName());
}

QRect AiDocExportPanel::rowRect(int row) const {
    return {kPadding, kPadding + row * kRowHeight, width() - 2 * kPadding, kRowHeight};
}

int AiDocExportPanel::rowAt(const QPoint& pos) const {
    for (int i = 0; i < int(viewModel().supportOptions.size()); ++i) {
        if (rowRect(i).contains(pos)) return i;
    }
    return -1;
}

void AiDocExportPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2B, 0x2C, 0x31));
    painter.drawRoundedRect(rect(), 8, 8);
    for (int i = 0; i < int(viewModel().supportOptions.size()); ++i) {
        const QRect r = rowRect(i);
        if (i == m_hovered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 20));
            painter.drawRoundedRect(r, 6, 6);
        }
        painter.setPen(QColor(255, 255, 255, 230));
        painter.drawText(r.adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, label(i));
        const QRectF badge(r.right() - 12 - 28, r.center().y() - 7, 28, 14);
        toolkit::IconCache::instance().paint(painter, badge, assetResource(QString::fromLatin1(kBadge)));
    }
}

void AiDocExportPanel::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (row == m_hovered) return;
    m_hovered = row;
    update();
}

void AiDocExportPanel::leaveEvent(QEvent*) {
    m_hovered = -1;
    update();
}

void AiDocExportPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int row = rowAt(event->position().toPoint());
    if (row < 0) return;
    const DocPanelExportOption option = viewModel().supportOptions.at(row);
    toolkit::detach(store().dispatch(ExportDocAction{option}));
    auto args = videoManager().statBizArgs();
    args["export_format"] = option.statName();
    videoStat().report(AISummaryStat::clickAsrExport(), args);
}

}  // namespace pelk
