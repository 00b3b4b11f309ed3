/*
 * Maps each tab to a newly built view, so the panels need not name the features' widgets. The
 * views are made without a parent: the caller has to give them one or otherwise take them over.
 */
#include "pelk_video_paly/widgets/video_paly/side_panel/side_panel_pages.h"

#include <QWidget>

#include "pelk_video_paly/biz/courseware/widget/course_tab_host.h"
#include "pelk_video_paly/biz/note/widgets/note_entry.h"
#include "pelk_video_paly/biz/note/widgets/note_panel.h"
#include "pelk_video_paly/biz/series/widgets/series_panel.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/ai_summary_tab_host.h"

namespace pelk {
namespace {

QWidget* placeholderPage(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

}  // namespace

QWidget* createSidePanelPage(PanelState tab) {
    switch (tab) {
        case PanelState::series:
            return new SeriesPanel;
        case PanelState::document:
            return new AiSummaryTabHost;
        case PanelState::course:
            return new CourseTabHost;
        case PanelState::none:
            break;
    }
    // Reached for `none` or a value outside the enum: the caller still gets a widget rather than
    // null, and can store and show it unchecked.
    return placeholderPage("");
}

QWidget* createNoteEntry() {
    return new NoteEntry;
}

QWidget* createNotePanel() {
    return new NotePanel;
}

}  // namespace pelk
