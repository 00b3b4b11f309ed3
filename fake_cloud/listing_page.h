#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace fake_cloud {

// The "data" of one page of a listing around the entry `curFid`, in the order
// `entries` gives: "after" holds that entry as "cur" and up to `size` entries after
// it, "before" up to `size` entries before it, nearest first. Without a known current
// entry, "after" pages from the start and "before" is empty.
QJsonObject listingPage(const QJsonArray& entries, const QString& curFid, const QString& direction, int size);

}  // namespace fake_cloud
