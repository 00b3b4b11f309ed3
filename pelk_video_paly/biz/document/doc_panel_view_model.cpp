/*
 * Builds the transcript export menu and gives each format two texts, one to show and one for
 * statistics; they differ only for srt.
 */
#include "pelk_video_paly/biz/document/doc_panel_view_model.h"

#include "pelk_video_paly/biz/document/doc_cms.h"

namespace pelk {

std::string DocPanelExportOption::showName() const {
    switch (type) {
        case ExportType::pdf:
            return "pdf";
        case ExportType::docx:
            return "word";
        case ExportType::srt:
            return "字幕";
        case ExportType::txt:
            // txt shares the return after the switch, so a value outside the enum also reads as
            // txt.
            break;
    }
    return "txt";
}

std::string DocPanelExportOption::statName() const {
    switch (type) {
        case ExportType::pdf:
            return "pdf";
        case ExportType::docx:
            return "word";
        case ExportType::srt:
            return "srt";
        case ExportType::txt:
            break;
    }
    return "txt";
}

DocPanelViewModel DocPanelViewModel::make() {
    // Read once per model, so its four options carry the same flag.
    const bool isFree = DocCMS::exportFreeLimit();
    DocPanelViewModel model;
    for (const ExportType type : {ExportType::pdf, ExportType::docx, ExportType::srt, ExportType::txt})
        model.supportOptions.push_back({type, isFree});
    return model;
}

}  // namespace pelk
