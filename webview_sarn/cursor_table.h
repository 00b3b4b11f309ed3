#pragma once

#include <Qt>
#include <string>

namespace webview_sarn {

// The system cursor for an engine cursor name; an unknown name gives the basic one.
// Names without a cursor of their own on this desktop take the nearest one.
Qt::CursorShape cursorForEngineName(const std::string& name);

}  // namespace webview_sarn
