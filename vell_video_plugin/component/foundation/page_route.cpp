/*
 * Keeps the page-opening function in one static slot that pushPage calls and setPageRoute
 * replaces, so a change affects only pages pushed after it.
 */
#include "vell_video_plugin/component/foundation/page_route.h"

#include <QWidget>

namespace vell {

namespace {

void showAsWindow(QWidget* page) {
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->resize(960, 540);
    page->show();
}

PageRoute& pageRoute() {
    static PageRoute value = showAsWindow;
    return value;
}

}  // namespace

void setPageRoute(PageRoute value) {
    pageRoute() = value ? std::move(value) : showAsWindow;
}

void pushPage(QWidget* page) {
    pageRoute()(page);
}

}  // namespace vell
