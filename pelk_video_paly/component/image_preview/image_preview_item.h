#pragma once

#include <QString>

namespace pelk {

// One picture of the preview: its address, an optional smaller one shown behind the
// loading and error states, and the name offered when it is saved.
struct ImagePreviewItem {
    QString url;
    QString thumbnailUrl;
    QString name;

    bool operator==(const ImagePreviewItem&) const = default;
};

}  // namespace pelk
