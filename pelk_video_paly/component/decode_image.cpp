#include "pelk_video_paly/component/decode_image.h"

#include <QImageReader>
#include <QThreadPool>

#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/errors.h"

namespace pelk {

toolkit::Task<QImage> decodeImageFile(QString path) {
    toolkit::Completer<QImage> done;
    auto result = done.future();
    // The worker keeps nothing of the completer: it is handed back to the UI thread
    // with the picture and completed there.
    QThreadPool::globalInstance()->start([path, done = std::move(done)]() mutable {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        QImage image = reader.read();
        toolkit::post([done = std::move(done), image = std::move(image)]() mutable {
            if (image.isNull()) {
                done.completeError(toolkit::FormatError("the picture cannot be decoded"));
            } else {
                done.complete(std::move(image));
            }
        });
    });
    QImage image = co_await std::move(result);
    co_return image;
}

}  // namespace pelk
