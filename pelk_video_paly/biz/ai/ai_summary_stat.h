/*
 * Declares the accessors through which tracking code gets its event descriptors. The struct has no
 * data members and needs no instance, since each accessor is static and returns a reference to a
 * constant owned by its definition.
 */
#pragma once

#include "pelk_video_paly/stat/stat.h"

namespace pelk {

// Statistics of the AI summary tab and the transcript panel, each made at its first
// use. A few texts ("ssection_copy", "settting") are spelled as the statistics
// back end knows them.
struct AISummaryStat {
    static const Stat& expoPanel();
    static const Stat& expoTabAISummary();
    // The custom prefix marks outcomes, sent with EventId::custom19999; expo marks exposures and
    // click marks clicks.
    static const Stat& customLoadingResult();
    static const Stat& expoGeneration();
    // Equal in its texts to expoGeneration; choosing the wrong accessor of such a pair changes the
    // event kind and nothing else.
    static const Stat& clickGeneration();
    static const Stat& customGenerationResult();
    static const Stat& expoPayguide();
    static const Stat& clickPayguide();
    static const Stat& expoError();
    static const Stat& clickError();
    static const Stat& expoFeedback();
    static const Stat& clickFeedbackSubmit();
    static const Stat& clickTop();
    static const Stat& clickPlaying();
    static const Stat& expoAbstract();
    static const Stat& expoSection();
    static const Stat& expoMindmap();
    static const Stat& expoAsr();
    static const Stat& clickAbstractCopy();
    static const Stat& clickAbstractMore();
    static const Stat& clickSectionCopy();
    static const Stat& clickSectionMore();
    static const Stat& clickSectionSeek();
    static const Stat& clickSectionUnfold();
    static const Stat& clickMindmapCopy();
    static const Stat& clickMindmapDownload();
    static const Stat& clickMindmapFullscreen();
    static const Stat& clickAsrCopy();
    static const Stat& clickAsrSeek();
    static const Stat& clickAsrExport();
    static const Stat& expoExportToast();
    static const Stat& clickExportToast();
    static const Stat& customExportResult();
    // The two preview exposures use "preview" as their area, not "ai_summary".
    static const Stat& expoPreviewAiSection();
    static const Stat& expoPreviewAiSectionContent();
    static const Stat& clickPreviewAiSectionSwitch();
};

}  // namespace pelk
