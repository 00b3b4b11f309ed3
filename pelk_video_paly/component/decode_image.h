#pragma once

#include <QImage>
#include <QString>

#include "toolkit/async/task.h"

namespace pelk {

// Reads and decodes a picture file on a worker thread, so that a large picture does not
// hold up the window; throws when the file is no picture.
[[nodiscard]] toolkit::Task<QImage> decodeImageFile(QString path);

}  // namespace pelk
