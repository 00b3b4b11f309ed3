/*
 * Answers the series tab and video-list calls from one JSON fixture per series. Both handlers load
 * the fixture through seriesFixture on each request, so an edited file takes effect without a
 * restart and no state is kept between calls. tabList sends a pruned tree or one tab's children;
 * page filters the videos by folder and leaves the paging to listingPage.
 */
#include "fake_cloud/series_routes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "fake_cloud/listing_page.h"

namespace fake_cloud {
namespace {

// Metadata is left out of the body when empty; a total of 0 still makes it non-empty and is sent.
HttpAnswer success(const QJsonObject& data, const QJsonObject& metadata = {}) {
    QJsonObject body{{"status", 200}, {"code", 0}, {"message", "ok"}, {"data", data}};
    if (!metadata.isEmpty()) body.insert("metadata", metadata);
    return HttpAnswer::json(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString());
}

// The series' fixture; empty when there is none.
QJsonObject seriesFixture(const QString& dir, const QString& seriesId) {
    if (seriesId.isEmpty() || seriesId.contains('/') || seriesId.contains('\\') || seriesId.startsWith('.'))
        return {};
    QFile file(dir + "/series/" + seriesId + ".json");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The tab with `tabId` anywhere in the tree.
QJsonObject findTab(const QJsonArray& tabs, const QString& tabId) {
    // Depth first: a tab is compared before its children, and the first match ends the search. An
    // empty object means not found, which callers read as a tab without children.
    for (const auto& value : tabs) {
        const QJsonObject tab = value.toObject();
        if (tab.value("tab_id").toString() == tabId) return tab;
        if (const auto inner = findTab(tab.value("sub_tabs").toArray(), tabId); !inner.isEmpty())
            return inner;
    }
    return {};
}

// As the server sends a tree: the children of a tab off the selected path that says
// "has_sub_tabs" are left out, to be asked for when the user points at the tab.
QJsonArray sentTabs(const QJsonArray& tabs) {
    QJsonArray out;
    for (const auto& value : tabs) {
        QJsonObject tab = value.toObject();
        // The flag itself stays in the tab, so the client can still see that there are children to
        // ask for.
        if (tab.value("has_sub_tabs").toBool() && !tab.value("selected").toBool()) {
            tab.remove("sub_tabs");
        } else if (tab.contains("sub_tabs")) {
            tab.insert("sub_tabs", sentTabs(tab.value("sub_tabs").toArray()));
        }
        out.append(tab);
    }
    return out;
}

HttpAnswer tabList(const QString& dir, const HttpRequest& request) {
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QJsonObject series = seriesFixture(dir, body.value("series_id").toString());
    if (body.contains("tab")) {
        const auto tab =
            findTab(series.value("tabs").toArray(), body.value("tab").toObject().value("tab_id").toString());
        // The children are pruned in turn, so a deeper unselected level takes a further request.
        // An unknown series or tab ends up here as an empty list.
        return success({{"tabs", sentTabs(tab.value("sub_tabs").toArray())}});
    }
    if (series.isEmpty()) return success({{"tabs", QJsonArray()}});
    return success(
        {{"series_info", series.value("series_info")}, {"tabs", sentTabs(series.value("tabs").toArray())}});
}

HttpAnswer page(const QString& dir, const HttpRequest& request) {
    const QJsonObject series =
        seriesFixture(dir, QString::fromStdString(request.queryValue("series_id").value_or("")));
    const auto folders = QString::fromStdString(request.queryValue("pdir_fids").value_or(""));
    QSet<QString> wanted;
    for (const auto& folder : folders.split(',', Qt::SkipEmptyParts)) wanted.insert(folder);
    QJsonArray entries;
    // Filtering comes before paging, so a cur_fid from a folder that was not asked for counts as
    // unknown. No folders at all means no filter.
    for (const auto& entry : series.value("list").toArray())
        if (wanted.isEmpty() || wanted.contains(entry.toObject().value("pdir_fid").toString()))
            entries.append(entry);
    // A missing size means 25; zero, a negative number or text that is no number becomes 1.
    const int size = std::max(1, QString::fromStdString(request.queryValue("_size").value_or("25")).toInt());
    // The total counts the filtered videos, not the page: 12 matches with a size of 5 give five
    // entries and a total of 12.
    return success(
        listingPage(entries, QString::fromStdString(request.queryValue("cur_fid").value_or("")),
                    QString::fromStdString(request.queryValue("direction").value_or("after")), size),
        {{"_total", entries.size()}});
}

}  // namespace

void installSeriesRoutes(FakeCloudServer& server, const QString& fixturesDir) {
    server.route("POST", "/1/clouddrive/series/tab/list",
                 [fixturesDir](const HttpRequest& r) { return tabList(fixturesDir, r); });
    server.route("GET", "/2/clouddrive/file/current/list",
                 [fixturesDir](const HttpRequest& r) { return page(fixturesDir, r); });
}

}  // namespace fake_cloud
