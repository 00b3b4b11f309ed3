#pragma once

#include <memory>

#include "toolkit/texture/gl_frame_source.h"

namespace plugins::mpv {

class MpvPlayer;

// What a GL view of a player's texture draws through. It keeps the player's core
// alive until the view lets go, since only then can its GL renderer be freed.
class MpvGlSource : public toolkit::GlFrameSource {
public:
    explicit MpvGlSource(std::shared_ptr<MpvPlayer> player) : m_player(std::move(player)) {}

    void initializeGl(void* (*getProcAddress)(void* ctx, const char* name), void* ctx) override;
    void renderGl(int fbo, int widthPx, int heightPx) override;
    void releaseGl() override;

private:
    std::shared_ptr<MpvPlayer> m_player;
};

}  // namespace plugins::mpv
