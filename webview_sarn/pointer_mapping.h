#pragma once

#include <QPointF>
#include <Qt>

#include "webview_sarn/web_enums.h"

namespace webview_sarn {

// The engine button for the buttons held at a press: exactly one of the three known
// buttons, or none.
PointerButton pointerButtonFor(Qt::MouseButtons buttons);

// What the engine gets for a wheel scroll, given the scroll delta (positive towards
// the end of the content): the delta reversed.
QPointF engineScrollDelta(QPointF scrollDelta);

// What the engine gets for a trackpad pan, given the pan delta (the fingers' own
// movement): a pan mostly along one axis is held to that axis, then x is reversed.
QPointF enginePanDelta(QPointF panDelta);

}  // namespace webview_sarn
