#pragma once

#include <QOpenGLWidget>
#include <cstdint>
#include <memory>

#include "toolkit/async/subscription.h"
#include "toolkit/texture/gl_frame_source.h"
#include "toolkit/ui/painted_content.h"

namespace vell {

// Paints one texture with OpenGL: through the GL source the producer attached to the
// texture when there is one, from the newest software frame otherwise. Like the
// software view it fills its whole area; the player view around it keeps the aspect.
//
// A source draws in one context at a time: when several views show one texture (a
// full-screen page over the window), the newest view draws through it and the older
// ones paint software frames until it is gone.
class GlTextureView : public QOpenGLWidget, public toolkit::PaintedContent {
    Q_OBJECT
public:
    toolkit::RenderKind paintedKind() const override { return toolkit::RenderKind::texture; }
    explicit GlTextureView(std::int64_t textureId, QWidget* parent = nullptr);
    ~GlTextureView() override;

    // Whether views of this kind work here: a windowing platform that can make an
    // OpenGL context (the offscreen platform cannot, and crashes on grab).
    static bool isSupported();

    std::int64_t textureId() const { return m_textureId; }
    // The GL source the view draws through now, none while it paints software frames.
    std::shared_ptr<toolkit::GlFrameSource> activeSource() const { return m_active; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onContextGoing();
    // Whether another, newer view draws through the source.
    bool heldByNewerView(const std::shared_ptr<toolkit::GlFrameSource>& source) const;
    void bindSource(std::shared_ptr<toolkit::GlFrameSource> source);
    void releaseSource();
    void paintSoftwareFrame();

    std::int64_t m_textureId;
    toolkit::Subscription m_frames;
    std::shared_ptr<toolkit::GlFrameSource> m_active;
    const std::uint64_t m_sequence;
};

}  // namespace vell
