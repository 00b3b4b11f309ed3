/*
 * Maps the player settings to and from their stored JSON object. Both directions must use the same
 * key names, which differ from some field names: a key renamed on one side would make saved values
 * fall back to the defaults.
 */
#include "pelk_video_paly/store/effects/video_user_setting.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

// The fallbacks here apply per key and are separate from the field initialisers: an empty object
// gives autoPlayNextSeries off, while a default-constructed VideoUserSetting has it on.
VideoUserSetting VideoUserSetting::fromJson(const toolkit::Json& json) {
    VideoUserSetting s;
    s.enableAutoPlayNextSeries = Tools::parseBool(ToolsExt::at(json, "autoPlayNextSeries"), false);
    s.enableShowSliderSection = Tools::parseBool(ToolsExt::at(json, "showSliderSection"), false);
    s.enableShowSliderNoteMark = Tools::parseBool(ToolsExt::at(json, "showSliderNoteMark"), true);
    s.volume = ToolsExt::getDouble(json, "volume", 40.0);
    s.enableShowHDREnhancement = Tools::parseBool(ToolsExt::at(json, "enableShowHDREnhancement"), true);
    s.enableShowHDRTips = Tools::parseBool(ToolsExt::at(json, "enableShowHDRTips"), true);
    return s;
}

// Writes all six keys, so the missing-key fallbacks of fromJson no longer matter once an object
// has been saved.
toolkit::Json VideoUserSetting::toJson() const {
    toolkit::Json out = toolkit::Json::object();
    out["autoPlayNextSeries"] = enableAutoPlayNextSeries;
    out["showSliderSection"] = enableShowSliderSection;
    out["showSliderNoteMark"] = enableShowSliderNoteMark;
    out["volume"] = volume;
    out["enableShowHDREnhancement"] = enableShowHDREnhancement;
    out["enableShowHDRTips"] = enableShowHDRTips;
    return out;
}

std::string VideoUserSetting::toString() const {
    return std::string("autoPlayNextSeries: ") + (enableAutoPlayNextSeries ? "true" : "false");
}

}  // namespace pelk
