/*
 * Builds a row of image tools once, at construction, from two permission flags, and sizes itself
 * to fit. The child widgets are the only record of what was added: both lookups walk them and
 * compare tooltips.
 */
#include "pelk_video_paly/biz/courseware/widget/edit_toolbox.h"

#include <QHBoxLayout>

#include "pelk_video_paly/component/feedback/image_edit_tool_item.h"
#include "toolkit/ui/tooltip.h"

namespace pelk {
namespace {

QWidget* toolDivider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedSize(1, 12);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.2);"));
    return line;
}

}  // namespace

EditToolbox::EditToolbox(Callbacks callbacks, bool allowCopy, bool allowFullView, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(new ImageEditToolItem(QStringLiteral("删除此页"),
                                         QStringLiteral("assets/images/video_player/courseware_delete.svg"),
                                         std::move(callbacks.remove), this));
    if (allowCopy) {
        // The divider comes with the copy entry. When only the full view is allowed, it follows
        // delete directly with no line between.
        row->addWidget(toolDivider(this));
        row->addWidget(new ImageEditToolItem(QStringLiteral("复制图片"),
                                             QStringLiteral("assets/images/video_player/courseware_copy.svg"),
                                             std::move(callbacks.copy), this));
    }
    if (allowFullView) {
        row->addWidget(new ImageEditToolItem(QStringLiteral("全屏查看"),
                                             QStringLiteral("assets/images/video_player/ai_full_screen.svg"),
                                             std::move(callbacks.fullView), this));
    }
    adjustSize();
}

QStringList EditToolbox::entries() const {
    QStringList out;
    // Children are found in the order they were created, which matches the row from left to right.
    // The dividers are plain widgets and so are not matched.
    for (auto* item : findChildren<ImageEditToolItem*>(Qt::FindDirectChildrenOnly))
        out << item->tooltip()->text();
    return out;
}

// The tooltip must match exactly; an entry left out at construction gives null.
ImageEditToolItem* EditToolbox::entry(const QString& tooltip) const {
    for (auto* item : findChildren<ImageEditToolItem*>(Qt::FindDirectChildrenOnly)) {
        if (item->tooltip()->text() == tooltip) return item;
    }
    return nullptr;
}

}  // namespace pelk
