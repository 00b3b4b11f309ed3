/*
 * Merges a record with the service's common parameters and optional extra arguments into one JSON
 * map, then hands it to the shell call chosen by the event id. The parameters object is used
 * without a null check, so a service must be built with a real one.
 */
#include "pelk_video_paly/stat/stat_service.h"

#include "pelk_video_paly/bridge/bridge4app.h"

namespace pelk {

using toolkit::Json;

Json VideoStatPublicParams::json() const {
    return Json{{"b_type", m_bType}, {"b_stype", m_bStype}, {"b_module", m_bModule}};
}

void StatService::report(const Stat& stat, const std::optional<Json>& bizArgs) const {
    Json data = m_params->json();
    // Extra arguments that are absent or not a JSON object are skipped, and the record is still
    // sent.
    if (bizArgs && bizArgs->is_object()) {
        for (const auto& [key, value] : bizArgs->items()) data[key] = value;
    }
    data["c"] = stat.c;
    data["d"] = stat.d;
    switch (stat.eventId) {
        case EventId::click:
            bridge4app().click(stat.arg1, std::move(data));
            break;
        case EventId::exposure:
            bridge4app().exposure(stat.arg1, std::move(data));
            break;
        case EventId::custom19999:
            bridge4app().others("19999", stat.arg1, std::move(data));
            break;
    }
}

const StatService& videoStat() {
    static const StatService service(std::make_shared<VideoStatPublicParams>(3, 301, 8));
    return service;
}

}  // namespace pelk
