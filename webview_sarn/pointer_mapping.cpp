/*
 * Stateless conversions from Qt's button and scroll values to the ones Webview hands to its
 * controller.
 */
#include "webview_sarn/pointer_mapping.h"

#include <cmath>

namespace webview_sarn {
namespace {

// Reverses without turning 0 into -0, which would read as a direction.
double reversedAxis(double v) {
    return v == 0 ? 0.0 : -v;
}

}  // namespace

PointerButton pointerButtonFor(Qt::MouseButtons buttons) {
    if (buttons == Qt::LeftButton) return PointerButton::primary;
    if (buttons == Qt::RightButton) return PointerButton::secondary;
    if (buttons == Qt::MiddleButton) return PointerButton::tertiary;
    return PointerButton::none;
}

QPointF engineScrollDelta(QPointF scrollDelta) {
    return {reversedAxis(scrollDelta.x()), reversedAxis(scrollDelta.y())};
}

QPointF enginePanDelta(QPointF panDelta) {
    double dx = panDelta.x();
    double dy = panDelta.y();
    // A pan of (12, 2) gives (-12, 0), since 12 > 10; (10, 2) is not above the factor and gives
    // (-10, 2). At most one axis is dropped.
    if (std::abs(dx) > 5 * std::abs(dy)) dy = 0;
    if (std::abs(dy) > 5 * std::abs(dx)) dx = 0;
    return {reversedAxis(dx), dy};
}

}  // namespace webview_sarn
