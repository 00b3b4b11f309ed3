/*
 * Chooses the clarity for a file: the remembered one if offered, else the nearest lower one
 * offered, else the service's default. The remembered choice is looked up only while inheriting is
 * enabled, and without one the default is returned at once with nothing reported. With one, a
 * statistics report and a monitor event are sent whether or not a clarity could be inherited.
 */
#include "pelk_video_paly/store/effects/find_current_resolution.h"

#include <algorithm>
#include <vector>

#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/model/cloud_video_resolution_level.h"
#include "pelk_video_paly/store/effects/video_user_inherit_cms.h"
#include "pelk_video_paly/store/effects/video_user_inherit_manager.h"
#include "pelk_video_paly/store/effects/video_user_inherit_stat.h"

namespace pelk {
namespace {

std::vector<std::string> offeredClarityIds(const V2PlayData& data) {
    std::vector<std::string> ids;
    if (!data.videoList) return ids;
    for (const auto& entry : *data.videoList) {
        // An entry counts only if it is accessible and has a non-empty address; missing fields
        // count as not playable.
        const bool playable = entry.accessable.value_or(false) && entry.videoInfo && entry.videoInfo->url &&
                              !entry.videoInfo->url->empty();
        if (playable && entry.resolution) ids.push_back(*entry.resolution);
    }
    return ids;
}

std::optional<std::string> inheritedClarityId(CloudVideoResolutionLevel remembered,
                                              const std::vector<std::string>& offered) {
    if (offered.empty()) return std::nullopt;
    auto isOffered = [&](CloudVideoResolutionLevel level) {
        // A level without an id counts as not offered, so the walk simply goes on to the next
        // lower rank.
        const auto id = CloudVideoResolutionUtils::idFromLevel(level);
        return id && std::find(offered.begin(), offered.end(), *id) != offered.end();
    };
    // Levels are ranked lowest first, so walking down from the remembered rank finds
    // the nearest lower clarity the file offers.
    for (int rank = static_cast<int>(remembered); rank >= 0; --rank) {
        // With rank 3 remembered and ranks 1 and 4 offered, 3 and 2 fail and 1 is returned; 4 is
        // not tried, since the walk never goes up.
        const auto level = static_cast<CloudVideoResolutionLevel>(rank);
        if (isOffered(level)) return CloudVideoResolutionUtils::idFromLevel(level);
    }
    return std::nullopt;
}

}  // namespace

toolkit::Task<std::optional<std::string>> findCurrentResolution(std::optional<V2PlayData> data,
                                                                std::optional<std::string> key,
                                                                toolkit::Json bizArgs) {
    std::optional<CloudVideoResolutionLevel> remembered;
    if (VideoUserInheritCMS::enableInheritResolution()) {
        const auto options = co_await VideoUserInheritManager::instance().getUserSelectOptions(key);
        if (options) remembered = CloudVideoResolutionUtils::levelFromId(options->resolution);
    }
    const std::optional<std::string> serviceDefault = data ? data->defaultResolution : std::nullopt;
    if (!remembered) co_return serviceDefault;

    const auto target = CloudVideoResolutionUtils::idFromLevel(remembered).value_or("");
    // Without play data nothing can be inherited, which is reported like a file that offers no
    // fitting clarity.
    const auto inherited = data ? inheritedClarityId(*remembered, offeredClarityIds(*data)) : std::nullopt;

    toolkit::Json stat = {{"inherited_quality", inherited.value_or("")}, {"target_quality", target}};
    if (!inherited) {
        stat["inherit_type"] = "2";
        stat["failure_reason"] = "0";
    } else {
        // Type 0 is the remembered clarity itself and 1 a lower one; 2 above means none was found.
        stat["inherit_type"] = *inherited == target ? "0" : "1";
    }
    VideoUserInheritStat::inheritResolution(stat, bizArgs);

    Monitor m;
    m.msg = "自动使用画质";
    m.code = BrelCode::userSelectOptions;
    m.c1 = key ? toolkit::Json(*key) : toolkit::Json(nullptr);
    m.c2 = "target_quality:" + target + ", inherited_quality:" + inherited.value_or("null");
    // The event counts as a success for a lower clarity too, not just for an exact match.
    Brel::event(inherited.has_value(), m);

    co_return inherited ? inherited : serviceDefault;
}

}  // namespace pelk
