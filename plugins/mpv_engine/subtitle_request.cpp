/*
 * Turns the option's JSON into a request whose source is inline text or an existing local file;
 * inline text wins when both are given, and a request with neither yields nothing.
 */
#include "plugins/mpv_engine/subtitle_request.h"

#include <QFileInfo>
#include <QUrl>

#include "toolkit/json/json_parse.h"

namespace plugins::mpv {

namespace {

std::optional<std::string> localSubtitleFile(const std::string& address) {
    QString path = QString::fromStdString(address);
    if (const QUrl url(path); url.isLocalFile()) path = url.toLocalFile();
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile()) return std::nullopt;
    return info.absoluteFilePath().toStdString();
}

}  // namespace

std::optional<SubtitleRequest> parseSubtitleRequest(const std::string& optionValue) {
    const auto json = toolkit::tryParseJson(optionValue);
    if (!json || !json->is_object()) return std::nullopt;
    SubtitleRequest out;
    const auto id = json->find("subtitle_id");
    if (id == json->end() || !id->is_string()) return std::nullopt;
    out.id = id->get<std::string>();
    // A context that is absent or not a string stays empty, while a bad id refuses the whole
    // request.
    if (const auto context = json->find("subtitle_context"); context != json->end() && context->is_string())
        out.context = context->get<std::string>();
    if (const auto content = json->find("subtitle_content"); content != json->end() && content->is_string()) {
        out.source = "memory://" + content->get<std::string>();
        return out;
    }
    const auto url = json->find("subtitle_url");
    if (url == json->end() || !url->is_string()) return std::nullopt;
    const auto file = localSubtitleFile(url->get<std::string>());
    if (!file) return std::nullopt;
    out.source = *file;
    return out;
}

}  // namespace plugins::mpv
