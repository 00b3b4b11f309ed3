#include "pelk_video_paly/biz/document/doc_panel_view_model.h"

#include "pelk_video_paly/biz/document/doc_cms.h"

namespace pelk {

namespace {

struct ExportNames {
    ExportType type;
    const char* showName;
    const char* statName;
};

// In the menu's order.
constexpr ExportNames kExportNames[] = {{ExportType::pdf, "pdf", "pdf"},
                                        {ExportType::docx, "word", "word"},
                                        {ExportType::srt, "字幕", "srt"},
                                        {ExportType::txt, "txt", "txt"}};

const ExportNames& namesOf(ExportType type) {
    for (const auto& names : kExportNames)
        if (names.type == type) return names;
    return kExportNames[0];
}

}  // namespace

std::string DocPanelExportOption::showName() const {
    return namesOf(type).showName;
}

std::string DocPanelExportOption::statName() const {
    return namesOf(type).statName;
}

DocPanelViewModel DocPanelViewModel::make() {
    const bool isFree = DocCMS::exportFreeLimit();
    DocPanelViewModel model;
    for (const auto& names : kExportNames) model.supportOptions.push_back({names.type, isFree});
    return model;
}

}  // namespace pelk
