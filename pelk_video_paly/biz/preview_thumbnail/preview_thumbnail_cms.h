#pragma once

namespace pelk {

// The remote switch of the progress bar's preview thumbnails.
struct PreviewThumbnailCMS {
    // Read once; on unless the remote configuration says otherwise.
    static bool enable();
};

}  // namespace pelk
