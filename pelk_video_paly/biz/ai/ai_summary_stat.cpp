/*
 * Supplies the fixed event descriptors used to track the AI summary tab, its export and the AI
 * section of the preview. Each method owns one function-local static Stat, filled at the first
 * call and returned by const reference from then on. The methods share no state, so they can be
 * called in any order. An exposure and a click of the same element can carry the same three texts
 * and differ in eventId alone.
 */
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"

namespace pelk {

// The text pattern used here is that arg1 joins c and d with an underscore: "ai_summary" and
// "panel" give "ai_summary_panel". Initialization of the static runs once even when two threads
// make the first call together, and the object lives until static destruction at exit, so a caller
// may keep the reference.
const Stat& AISummaryStat::expoPanel() {
    static const Stat stat{
        .arg1 = "ai_summary_panel", .c = "ai_summary", .d = "panel", .eventId = EventId::exposure};
    return stat;
}

// Filed under "tabbar" instead of "ai_summary", because c names the area holding the element; the
// joined text is therefore "tabbar_ai_summary".
const Stat& AISummaryStat::expoTabAISummary() {
    static const Stat stat{
        .arg1 = "tabbar_ai_summary", .c = "tabbar", .d = "ai_summary", .eventId = EventId::exposure};
    return stat;
}

// An outcome is neither shown nor clicked, so it goes out as custom19999. The descriptor is const
// and shared by all callers, so the outcome itself cannot be stored in it.
const Stat& AISummaryStat::customLoadingResult() {
    static const Stat stat{.arg1 = "ai_summary_loading_result",
                           .c = "ai_summary",
                           .d = "loading_result",
                           .eventId = EventId::custom19999};
    return stat;
}

// Forms a pair with clickGeneration: the texts are equal and eventId separates the two.
const Stat& AISummaryStat::expoGeneration() {
    static const Stat stat{
        .arg1 = "ai_summary_generation", .c = "ai_summary", .d = "generation", .eventId = EventId::exposure};
    return stat;
}

// A change to arg1, c or d here must be made in expoGeneration as well, or clicks no longer match
// the exposures they are counted against.
const Stat& AISummaryStat::clickGeneration() {
    static const Stat stat{
        .arg1 = "ai_summary_generation", .c = "ai_summary", .d = "generation", .eventId = EventId::click};
    return stat;
}

// Has its own d, "generation_result", so results stay apart from the exposure and click events,
// which use "generation".
const Stat& AISummaryStat::customGenerationResult() {
    static const Stat stat{.arg1 = "ai_summary_generation_result",
                           .c = "ai_summary",
                           .d = "generation_result",
                           .eventId = EventId::custom19999};
    return stat;
}

// Shares its texts with clickPayguide; keep the two in step.
const Stat& AISummaryStat::expoPayguide() {
    static const Stat stat{
        .arg1 = "ai_summary_payguide", .c = "ai_summary", .d = "payguide", .eventId = EventId::exposure};
    return stat;
}

// Differs from expoPayguide in eventId alone, so a swapped call would count a click as an exposure
// without any error.
const Stat& AISummaryStat::clickPayguide() {
    static const Stat stat{
        .arg1 = "ai_summary_payguide", .c = "ai_summary", .d = "payguide", .eventId = EventId::click};
    return stat;
}

// Shares its texts with clickError. The descriptor does not say which error was on the page.
const Stat& AISummaryStat::expoError() {
    static const Stat stat{
        .arg1 = "ai_summary_error", .c = "ai_summary", .d = "error", .eventId = EventId::exposure};
    return stat;
}

// Click half of the pair with expoError, matched through the common arg1 "ai_summary_error".
const Stat& AISummaryStat::clickError() {
    static const Stat stat{
        .arg1 = "ai_summary_error", .c = "ai_summary", .d = "error", .eventId = EventId::click};
    return stat;
}

// Has no click twin of the same text: the matching click is recorded as "feedback_submit".
const Stat& AISummaryStat::expoFeedback() {
    static const Stat stat{
        .arg1 = "ai_summary_feedback", .c = "ai_summary", .d = "feedback", .eventId = EventId::exposure};
    return stat;
}

// Named after the submit step, so arg1 is "ai_summary_feedback_submit" and does not equal the
// "ai_summary_feedback" of the exposure.
const Stat& AISummaryStat::clickFeedbackSubmit() {
    static const Stat stat{.arg1 = "ai_summary_feedback_submit",
                           .c = "ai_summary",
                           .d = "feedback_submit",
                           .eventId = EventId::click};
    return stat;
}

// Recorded as a click alone; this struct has no exposure with the d value "top".
const Stat& AISummaryStat::clickTop() {
    static const Stat stat{
        .arg1 = "ai_summary_top", .c = "ai_summary", .d = "top", .eventId = EventId::click};
    return stat;
}

// Like clickTop, a click without an exposure of the same d.
const Stat& AISummaryStat::clickPlaying() {
    static const Stat stat{
        .arg1 = "ai_summary_playing", .c = "ai_summary", .d = "playing", .eventId = EventId::click};
    return stat;
}

// The abstract, section, mindmap and asr exposures name the block alone, while clicks inside a
// block append the action: "abstract" is shown, "abstract_copy" is clicked.
const Stat& AISummaryStat::expoAbstract() {
    static const Stat stat{
        .arg1 = "ai_summary_abstract", .c = "ai_summary", .d = "abstract", .eventId = EventId::exposure};
    return stat;
}

const Stat& AISummaryStat::expoSection() {
    static const Stat stat{
        .arg1 = "ai_summary_section", .c = "ai_summary", .d = "section", .eventId = EventId::exposure};
    return stat;
}

// Covers the mind map block; its copy, download and fullscreen clicks each have a separate d that
// starts with "mindmap_".
const Stat& AISummaryStat::expoMindmap() {
    static const Stat stat{
        .arg1 = "ai_summary_mindmap", .c = "ai_summary", .d = "mindmap", .eventId = EventId::exposure};
    return stat;
}

const Stat& AISummaryStat::expoAsr() {
    static const Stat stat{
        .arg1 = "ai_summary_asr", .c = "ai_summary", .d = "asr", .eventId = EventId::exposure};
    return stat;
}

// The block name comes first and the action second, so events of one block share the prefix
// "ai_summary_abstract".
const Stat& AISummaryStat::clickAbstractCopy() {
    static const Stat stat{.arg1 = "ai_summary_abstract_copy",
                           .c = "ai_summary",
                           .d = "abstract_copy",
                           .eventId = EventId::click};
    return stat;
}

const Stat& AISummaryStat::clickAbstractMore() {
    static const Stat stat{.arg1 = "ai_summary_abstract_more",
                           .c = "ai_summary",
                           .d = "abstract_more",
                           .eventId = EventId::click};
    return stat;
}

const Stat& AISummaryStat::clickSectionCopy() {
    static const Stat stat{.arg1 = "ai_summary_section_copy",
                           .c = "ai_summary",
                           .d = "ssection_copy",
                           .eventId = EventId::click};
    return stat;
}

// Kept apart from clickAbstractMore by the block name in d, "section_more" against
// "abstract_more".
const Stat& AISummaryStat::clickSectionMore() {
    static const Stat stat{
        .arg1 = "ai_summary_section_more", .c = "ai_summary", .d = "section_more", .eventId = EventId::click};
    return stat;
}

// The seek target is not part of the descriptor, since one object serves every section.
const Stat& AISummaryStat::clickSectionSeek() {
    static const Stat stat{
        .arg1 = "ai_summary_section_seek", .c = "ai_summary", .d = "section_seek", .eventId = EventId::click};
    return stat;
}

const Stat& AISummaryStat::clickSectionUnfold() {
    static const Stat stat{.arg1 = "ai_summary_section_unfold",
                           .c = "ai_summary",
                           .d = "section_unfold",
                           .eventId = EventId::click};
    return stat;
}

const Stat& AISummaryStat::clickMindmapCopy() {
    static const Stat stat{
        .arg1 = "ai_summary_mindmap_copy", .c = "ai_summary", .d = "mindmap_copy", .eventId = EventId::click};
    return stat;
}

// Separate from clickAsrExport: a mind map is recorded as "mindmap_download", a transcript as
// "asr_export".
const Stat& AISummaryStat::clickMindmapDownload() {
    static const Stat stat{.arg1 = "ai_summary_mindmap_download",
                           .c = "ai_summary",
                           .d = "mindmap_download",
                           .eventId = EventId::click};
    return stat;
}

const Stat& AISummaryStat::clickMindmapFullscreen() {
    static const Stat stat{.arg1 = "ai_summary_mindmap_fullscreen",
                           .c = "ai_summary",
                           .d = "mindmap_fullscreen",
                           .eventId = EventId::click};
    return stat;
}

const Stat& AISummaryStat::clickAsrCopy() {
    static const Stat stat{
        .arg1 = "ai_summary_asr_copy", .c = "ai_summary", .d = "asr_copy", .eventId = EventId::click};
    return stat;
}

// Same action as clickSectionSeek but under "asr_seek", which keeps the two sources of a seek
// distinguishable.
const Stat& AISummaryStat::clickAsrSeek() {
    static const Stat stat{
        .arg1 = "ai_summary_asr_seek", .c = "ai_summary", .d = "asr_seek", .eventId = EventId::click};
    return stat;
}

const Stat& AISummaryStat::clickAsrExport() {
    static const Stat stat{
        .arg1 = "ai_summary_asr_export", .c = "ai_summary", .d = "asr_export", .eventId = EventId::click};
    return stat;
}

// Paired with clickExportToast through equal texts; eventId is the difference.
const Stat& AISummaryStat::expoExportToast() {
    static const Stat stat{.arg1 = "ai_summary_export_toast",
                           .c = "ai_summary",
                           .d = "export_toast",
                           .eventId = EventId::exposure};
    return stat;
}

const Stat& AISummaryStat::clickExportToast() {
    static const Stat stat{
        .arg1 = "ai_summary_export_toast", .c = "ai_summary", .d = "export_toast", .eventId = EventId::click};
    return stat;
}

// Reported as custom19999 like the loading and generation results, with "export_result" as its d.
const Stat& AISummaryStat::customExportResult() {
    static const Stat stat{.arg1 = "ai_summary_export_result",
                           .c = "ai_summary",
                           .d = "export_result",
                           .eventId = EventId::custom19999};
    return stat;
}

// The area is "preview" here, so arg1 becomes "preview_ai_section" and these events do not mix
// with those of the summary tab.
const Stat& AISummaryStat::expoPreviewAiSection() {
    static const Stat stat{
        .arg1 = "preview_ai_section", .c = "preview", .d = "ai_section", .eventId = EventId::exposure};
    return stat;
}

// Counts the content apart from the section around it: d is "ai_section_content" against
// "ai_section" in expoPreviewAiSection.
const Stat& AISummaryStat::expoPreviewAiSectionContent() {
    static const Stat stat{.arg1 = "preview_ai_section_content",
                           .c = "preview",
                           .d = "ai_section_content",
                           .eventId = EventId::exposure};
    return stat;
}

const Stat& AISummaryStat::clickPreviewAiSectionSwitch() {
    static const Stat stat{.arg1 = "setting_ai_section_switch",
                           .c = "settting",
                           .d = "ai_section_switch",
                           .eventId = EventId::click};
    return stat;
}

}  // namespace pelk
