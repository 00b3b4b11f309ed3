/*
 * Builds the item for one language pair, converts it to and from its history record and controls
 * its poll timer. The constructor derives the track and the translation flag from the two
 * languages, so a record needs to store neither. Changing the bilingual flag rewrites the track's
 * id, and discarding combines the timer with a count to stop polls in either stage.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_item.h"

#include "pelk_video_paly/biz/subtitle/ai_lang_name.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

// The id starts as the bare pair, such as "en-zh"; setEnableBilingual later replaces it with one
// that includes the flag.
SubtitleInfoPtr aiTrack(const std::string& sourceLang, const std::string& lang) {
    auto track = std::make_shared<SubtitleInfo>(SubtitleType::ai);
    track->title = aiLangName(lang);
    track->presetUniqueId(sourceLang + "-" + lang);
    return track;
}

}  // namespace

// Members are initialised in the order the class declares them, so sourceLang and lang must stay
// declared ahead of subtitleInfo and isTranslate, which read the members and not the moved-from
// parameters.
AISubtitleItem::AISubtitleItem(std::string source, std::string target)
    : sourceLang(std::move(source)),
      lang(std::move(target)),
      subtitleInfo(aiTrack(sourceLang, lang)),
      taskCreateTime(toolkit::Clock::nowMs()),
      isTranslate(sourceLang != lang) {}

std::shared_ptr<AISubtitleItem> AISubtitleItem::fromLocalJSON(const toolkit::Json& json) {
    // The creation time is that of this call, not of the original task. Progress, predicted time
    // and poll gap are not in the record and start from their defaults.
    auto item = std::make_shared<AISubtitleItem>(ToolsExt::getString(json, "sourceLang"),
                                                 ToolsExt::getString(json, "lang"));
    item->taskId = ToolsExt::getString(json, "taskId");
    item->fid = ToolsExt::getString(json, "fid");
    item->status = ToolsExt::getInt(json, "status");
    item->enableAutoUse = ToolsExt::getBool(json, "enableAutoUse");
    return item;
}

void AISubtitleItem::setEnableBilingual(bool enable) {
    m_enableBilingual = enable;
    // For "en" to "zh" the id becomes "en-zh-true" or "en-zh-false".
    subtitleInfo->presetUniqueId(sourceLang + "-" + lang + "-" + (enable ? "true" : "false"));
}

std::string AISubtitleItem::entryDisplayName() const {
    const auto target = aiLangName(lang);
    if (!isTranslate) return target.value_or("");
    const auto source = aiLangName(sourceLang);
    return source && target ? *source + " > " + *target : std::string();
}

toolkit::Json AISubtitleItem::toJSON() const {
    return {{"sourceLang", sourceLang},
            {"lang", lang},
            {"taskId", taskId ? toolkit::Json(*taskId) : toolkit::Json(nullptr)},
            {"fid", fid},
            {"status", status},
            {"enableAutoUse", enableAutoUse}};
}

void AISubtitleItem::startPoll(std::int64_t delayMs, std::function<void()> poll) {
    m_pollTimer = toolkit::Timer::singleShot(delayMs, std::move(poll));
}

void AISubtitleItem::discard() {
    m_pollTimer.cancel();
    // Cancelling only stops a timer that has not fired. A fetch that began at count 4 and is still
    // waiting finds 5 afterwards, and armPoll then leaves the timer alone.
    ++m_pollEpoch;
}

}  // namespace pelk
