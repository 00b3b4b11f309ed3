/*
 * Moves the pointer to its own current position, or runs the callback kept in a shared holder when
 * one has been set there.
 */
#include "pelk_video_paly/component/cursor_warp.h"

#include <QCursor>

#include "toolkit/core/singletons.h"

namespace pelk {
namespace {
struct CursorWarpHolder {
    std::function<void()> warp;
};
}  // namespace

void warpCursorInPlace() {
    auto& holder = toolkit::Singleton<CursorWarpHolder>::instance();
    if (holder.warp) {
        holder.warp();
        return;
    }
    QCursor::setPos(QCursor::pos());
}

void setCursorWarpForTesting(std::function<void()> warp) {
    toolkit::Singleton<CursorWarpHolder>::instance().warp = std::move(warp);
}

}  // namespace pelk
