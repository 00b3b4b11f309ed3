#pragma once

#include <QString>

class QWidget;

namespace vell {

// The kit's own short notice, centred over the window of `from` on its overlay host,
// gone after two seconds. The kit does not reach the app's toasts.
void showKitToast(QWidget* from, const QString& text);

// The text of the newest kit notice on `from`'s window, empty when none shows.
QString currentKitToast(QWidget* from);

}  // namespace vell
