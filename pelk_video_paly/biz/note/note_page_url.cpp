/*
 * Builds the note page's address from an ordered list of decoded key/value pairs. The configured
 * query is read first, then the two ids, then the statistic arguments, all through putQueryItem,
 * so a repeated key is overwritten where it stands. The list is encoded once at the end.
 */
#include "pelk_video_paly/biz/note/note_page_url.h"

#include <QUrlQuery>
#include <utility>
#include <vector>

namespace pelk {
namespace {

using NoteQuery = std::vector<std::pair<QString, QString>>;

void putQueryItem(NoteQuery& query, const QString& key, const QString& value) {
    // With "a=1&note_id=x" configured and note "n", the result starts "a=1&note_id=n": the value
    // changes, the place does not.
    for (auto& [k, v] : query) {
        if (k == key) {
            v = value;
            return;
        }
    }
    query.emplace_back(key, value);
}

QString noteQueryValue(const toolkit::Json& value) {
    // Strings are taken as they are, since dump() would add JSON quotes; a number 12 becomes "12".
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return {};
    return QString::fromStdString(value.dump());
}

}  // namespace

QUrl notePageUrl(const std::string& configured, const std::string& noteId, const std::string& fid,
                 const toolkit::Json& statBizArgs) {
    const QUrl base(QString::fromStdString(configured));
    NoteQuery query;
    // Decoded here because the values are encoded again below: a kept "%20" would turn into
    // "%2520".
    for (const auto& [key, value] : QUrlQuery(base).queryItems(QUrl::FullyDecoded))
        putQueryItem(query, key, value);
    putQueryItem(query, QStringLiteral("note_id"), QString::fromStdString(noteId));
    putQueryItem(query, QStringLiteral("video_id"), QString::fromStdString(fid));
    if (statBizArgs.is_object()) {
        for (const auto& [key, value] : statBizArgs.items())
            putQueryItem(query, QString::fromStdString(key), noteQueryValue(value));
    }
    QString encoded;
    for (const auto& [key, value] : query) {
        if (!encoded.isEmpty()) encoded += QLatin1Char('&');
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                   QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    QUrl url;
    url.setScheme(base.scheme());
    url.setHost(base.host());
    // port() is -1 when none is configured, and setPort(-1) leaves it out again.
    url.setPort(base.port());
    url.setPath(base.path());
    url.setQuery(encoded, QUrl::StrictMode);
    return url;
}

}  // namespace pelk
