/*
 * Passes page pushes and pops on to the shared BrelNavigatorObserver, translating each route from
 * the toolkit's struct to the brel one by name and type name.
 */
#include "pelk_video_paly/widgets/brel_route_observer.h"

#include "brel_uploader/brel_navigator_observer.h"

namespace pelk {
namespace {

brel::RouteInfo toBrel(const toolkit::RouteInfo& route) {
    return {.name = route.name, .typeName = route.typeName};
}

// No previous route stays no previous route. The dereferenced value picks the overload above, so
// this does not call itself.
std::optional<brel::RouteInfo> toBrel(const std::optional<toolkit::RouteInfo>& route) {
    if (!route) return std::nullopt;
    return toBrel(*route);
}

}  // namespace

void BrelRouteObserver::didPush(const toolkit::RouteInfo& route,
                                const std::optional<toolkit::RouteInfo>& previousRoute) {
    brel::BrelNavigatorObserver::singleInstance().didPush(toBrel(route), toBrel(previousRoute));
}

void BrelRouteObserver::didPop(const toolkit::RouteInfo& route,
                               const std::optional<toolkit::RouteInfo>& previousRoute) {
    brel::BrelNavigatorObserver::singleInstance().didPop(toBrel(route), toBrel(previousRoute));
}

}  // namespace pelk
