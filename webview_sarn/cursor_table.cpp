/*
 * Turns the cursor names that arrive in the engine's cursorChanged events into Qt shapes by a
 * lookup in one fixed table; WebviewController calls it before passing a shape on to its cursor
 * stream.
 */
#include "webview_sarn/cursor_table.h"

#include <map>

namespace webview_sarn {

Qt::CursorShape cursorForEngineName(const std::string& name) {
    // Built on the first call and read-only from then on. Keys match exactly, case included. Qt
    // has one cursor per diagonal, so opposite corners share it: resizeUpLeft and resizeDownRight
    // both give SizeFDiagCursor.
    static const std::map<std::string, Qt::CursorShape> kCursors = {
        {"none", Qt::BlankCursor},
        {"default", Qt::ArrowCursor},
        {"basic", Qt::ArrowCursor},
        {"click", Qt::PointingHandCursor},
        {"forbidden", Qt::ForbiddenCursor},
        {"wait", Qt::WaitCursor},
        {"progress", Qt::BusyCursor},
        {"contextMenu", Qt::ArrowCursor},
        {"help", Qt::WhatsThisCursor},
        {"text", Qt::IBeamCursor},
        {"verticalText", Qt::IBeamCursor},
        {"cell", Qt::CrossCursor},
        {"precise", Qt::CrossCursor},
        {"move", Qt::SizeAllCursor},
        {"grab", Qt::OpenHandCursor},
        {"grabbing", Qt::ClosedHandCursor},
        {"noDrop", Qt::ForbiddenCursor},
        {"alias", Qt::DragLinkCursor},
        {"copy", Qt::DragCopyCursor},
        {"disappearing", Qt::ArrowCursor},
        {"allScroll", Qt::SizeAllCursor},
        {"resizeLeftRight", Qt::SizeHorCursor},
        {"resizeUpDown", Qt::SizeVerCursor},
        {"resizeUpLeftDownRight", Qt::SizeFDiagCursor},
        {"resizeUpRightDownLeft", Qt::SizeBDiagCursor},
        {"resizeUp", Qt::SizeVerCursor},
        {"resizeDown", Qt::SizeVerCursor},
        {"resizeLeft", Qt::SizeHorCursor},
        {"resizeRight", Qt::SizeHorCursor},
        {"resizeUpLeft", Qt::SizeFDiagCursor},
        {"resizeUpRight", Qt::SizeBDiagCursor},
        {"resizeDownLeft", Qt::SizeBDiagCursor},
        {"resizeDownRight", Qt::SizeFDiagCursor},
        {"resizeColumn", Qt::SplitHCursor},
        {"resizeRow", Qt::SplitVCursor},
        {"zoomIn", Qt::CrossCursor},
        {"zoomOut", Qt::CrossCursor},
    };
    // A miss gives the same arrow as "default", so callers cannot tell an unknown name from a
    // plain arrow.
    const auto it = kCursors.find(name);
    return it == kCursors.end() ? Qt::ArrowCursor : it->second;
}

}  // namespace webview_sarn
