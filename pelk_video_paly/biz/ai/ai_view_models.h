#pragma once

#include <memory>
#include <optional>

#include "pelk_video_paly/biz/ai/ai_task.h"

namespace pelk {

// The results the AI summary tab shows. Each holds its task behind a shared pointer to
// const: a view model compares by identity, so comparing store slices never walks a
// transcript of tens of thousands of words.
struct VMFullText {
    std::shared_ptr<const AIFullTextTask> task;
    bool operator==(const VMFullText&) const = default;
};

struct VMFullTextAbstract {
    std::shared_ptr<const AIFullTextAbstractTask> task;
    bool operator==(const VMFullTextAbstract&) const = default;
};

// The chapters and the mind map, shown together in one section.
struct VMSectionSummary {
    std::shared_ptr<const AISectionSummaryTask> model;
    std::shared_ptr<const AIMindTask> mind;

    // A given member replaces the old one; one not given stays.
    VMSectionSummary copyWith(
        std::optional<std::shared_ptr<const AISectionSummaryTask>> newModel = std::nullopt,
        std::optional<std::shared_ptr<const AIMindTask>> newMind = std::nullopt) const {
        return {newModel ? *newModel : model, newMind ? *newMind : mind};
    }
    bool operator==(const VMSectionSummary&) const = default;
};

}  // namespace pelk
