#pragma once

#include "pelk_video_paly/store/window_state.h"

class QWidget;

namespace pelk {

// Where the features' views enter the side panel. Each returns a new view for the
// panel to own, kept while its tab is offered and the panel shows; a feature without a
// view yet has an empty page there (or, for the note entry, an empty 20 by 20 box).

// The page of a tab: series `SeriesPanel`, document `VideoAiSummaryPage`, course
// `CoursewarePanel`.
QWidget* createSidePanelPage(PanelState tab);
// The note button at the right of the tab row (`NoteEntry`).
QWidget* createNoteEntry();
// The sub-panel's note page (`NotePanel`).
QWidget* createNotePanel();

}  // namespace pelk
