#pragma once

#include <functional>

class QWidget;

namespace vell {

// How the kit opens a page over the current one: by default a window of its own that
// goes when closed. Tests put their own here; none goes back to the default.
using PageRoute = std::function<void(QWidget* page)>;
void setPageRoute(PageRoute route);
void pushPage(QWidget* page);

}  // namespace vell
