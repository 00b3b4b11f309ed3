#pragma once

#include <QOpenGLTextureBlitter>
#include <memory>

#include "toolkit/texture/gl_frame_source.h"

namespace plugins::mpv {

class MpvPlayer;

// What a GL view of a player's texture draws through: the picture the core rendered in
// its own context, scaled into the view's framebuffer with the aspect kept. The player
// may go first; the view then shows black.
class MpvGlSource : public toolkit::GlFrameSource {
public:
    explicit MpvGlSource(std::weak_ptr<MpvPlayer> player) : m_player(std::move(player)) {}

    void initializeGl(void* (*getProcAddress)(void* ctx, const char* name), void* ctx) override;
    void renderGl(int fbo, int widthPx, int heightPx) override;
    void releaseGl() override;

private:
    std::weak_ptr<MpvPlayer> m_player;
    // Belongs to the view's context.
    std::unique_ptr<QOpenGLTextureBlitter> m_blitter;
};

}  // namespace plugins::mpv
