#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_task.h"

namespace pelk {

// One format of the transcript export menu.
struct DocPanelExportOption {
    ExportType type = ExportType::pdf;
    bool isFree = false;  // export costs nothing (remote switch)

    // The menu's text: "pdf", "word", "字幕", "txt".
    std::string showName() const;
    // The statistics value: "pdf", "word", "srt", "txt".
    std::string statName() const;
    bool operator==(const DocPanelExportOption&) const = default;
};

// The export menu: pdf, word, subtitles, txt. The options never change under a running
// window, so any two of these are equal and a menu built on one is never rebuilt.
struct DocPanelViewModel {
    std::vector<DocPanelExportOption> supportOptions;

    static DocPanelViewModel make();
    bool operator==(const DocPanelViewModel&) const { return true; }
    std::size_t hash() const { return 0; }
};

}  // namespace pelk
