#include "plugins/mpv_engine/mpv_gl_source.h"

#include "plugins/mpv_engine/mpv_player.h"

namespace plugins::mpv {

void MpvGlSource::initializeGl(void* (*getProcAddress)(void* ctx, const char* name), void* ctx) {
    m_player->attachGl(getProcAddress, ctx);
}

void MpvGlSource::renderGl(int fbo, int widthPx, int heightPx) {
    m_player->drawGl(fbo, widthPx, heightPx);
}

void MpvGlSource::releaseGl() {
    m_player->detachGl();
}

}  // namespace plugins::mpv
