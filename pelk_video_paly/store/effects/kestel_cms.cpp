/*
 * Binds each engine switch to its remote key and a default, read through one helper that asks only
 * once. A remote change therefore takes effect at the next start of the process, and the switches
 * stay constant while players come and go.
 */
#include "pelk_video_paly/store/effects/kestel_cms.h"

#include "pelk_video_paly/store/effects/remote_config.h"

namespace pelk {

bool KestelCMS::enableAudioMaxVolume() {
    return remoteBoolOnce("flutter_kestel_audio_max_volume_enable", false);
}
bool KestelCMS::enableAudioNormalizer() {
    return remoteBoolOnce("flutter_kestel_audio_normalizer_enable", false);
}
bool KestelCMS::enableReuseDLTask() {
    return remoteBoolOnce("flutter_kestel_reuse_dltask_enable", true);
}
bool KestelCMS::enableHdr() {
    return remoteBoolOnce("flutter_kestel_hdr_enable", true);
}
bool KestelCMS::enablePreciseSeek() {
    return remoteBoolOnce("flutter_kestel_precise_enable", false);
}
bool KestelCMS::enableHDREnhancement() {
    return remoteBoolOnce("flutter_kestel_hdr_blacklist", true);
}

}  // namespace pelk
