/*
 * Cuts one page out of a listing by finding the current entry's index and walking away from it in
 * the requested direction.
 */
#include "fake_cloud/listing_page.h"

namespace fake_cloud {

QJsonObject listingPage(const QJsonArray& entries, const QString& curFid, const QString& direction,
                        int size) {
    // Stays -1 when nothing matches, so "after" starts at 0 and "before" has nothing to walk.
    qsizetype at = -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!curFid.isEmpty() && entries[i].toObject().value("fid").toString() == curFid) at = i;
    QJsonObject data;
    QJsonArray page;
    if (direction == "before") {
        for (qsizetype i = at - 1; i >= 0 && page.size() < size; --i) page.append(entries[i]);
    } else {
        if (at >= 0) data.insert("cur", entries[at]);
        for (qsizetype i = at + 1; i < entries.size() && page.size() < size; ++i) page.append(entries[i]);
    }
    data.insert("list", page);
    return data;
}

}  // namespace fake_cloud
