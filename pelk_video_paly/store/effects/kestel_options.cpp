/*
 * Builds the option map and statistics texts handed to the engine for a source. Fixed entries come
 * first, then those that depend on platform, remote switches and remote texts.
 */
#include "pelk_video_paly/store/effects/kestel_options.h"

#include "pelk_video_paly/store/effects/kestel_cms.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "toolkit/core/platform.h"

namespace pelk {

std::string kestelStatText(const MediaSource& source) {
    return "b_type=" + source.type + "&b_stype=" + source.subType + "&b_from=" + source.from +
           "&b_module=8&ks_enable_copy_out_buf=1";
}

KestelOptions kestelOptions(const MediaSource& source) {
    KestelOptions options;
    options["rw.instance.ks_hwa_enable"] = "1";
    options["rw.instance.add_stat"] = kestelStatText(source);
    // On Windows this key is written either way, so an off switch is an explicit "0". The switches
    // below are left out when off, which leaves the engine at its own default.
    if (toolkit::platform() == toolkit::Platform::windows) {
        options["rw.instance.enable_hdr_enhancement_auto"] = KestelCMS::enableHDREnhancement() ? "1" : "0";
    }
    if (KestelCMS::enablePreciseSeek()) options["rw.instance.enable_precise_seek"] = "1";
    if (KestelCMS::enableHdr()) options["rw.instance.enable_hdr_tone_mapping"] = "1";
    if (KestelCMS::enableReuseDLTask()) options["rw.instance.enable_reuse_dltask"] = "1";
    if (KestelCMS::enableAudioNormalizer()) options["rw.instance.enable_audio_normalizer"] = "1";
    // An empty remote text adds no key, so the engine never receives a blank value.
    if (auto text = remoteText("kestel_str"); !text.empty()) options["rw.instance.kestel_str"] = text;
    if (auto text = remoteText("kestel_audio_renderer_name"); !text.empty()) {
        options["rw.instance.audio_renderer_name"] = text;
    }
    return options;
}

// The parts are joined as they are: "a,b" and "b" give "supports_format=a,b&quality=b".
std::string clarityStatText(const std::string& supportsFormat, const std::string& clarity) {
    return "supports_format=" + supportsFormat + "&quality=" + clarity;
}

}  // namespace pelk
