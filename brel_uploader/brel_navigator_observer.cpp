/*
 * Turns route changes into router events for the shared ha::Performance. A push carries page data
 * with a name, while a pop carries none and ignores its routes.
 */
#include "brel_uploader/brel_navigator_observer.h"

#include "high_available/performance.h"
#include "toolkit/core/singletons.h"

namespace brel {

BrelNavigatorObserver& BrelNavigatorObserver::singleInstance() {
    return toolkit::Singleton<BrelNavigatorObserver>::instance();
}

// A route's own name wins, even an empty one. An unnamed "Dialog" over "/home" becomes
// "/home/_/Dialog"; with no previous route, or an unnamed one, it becomes "/_/Dialog".
std::string BrelNavigatorObserver::pageName(const RouteInfo& route,
                                            const std::optional<RouteInfo>& previousRoute) {
    if (route.name) return *route.name;
    const std::string previous = previousRoute && previousRoute->name ? *previousRoute->name : std::string();
    return previous + "/_/" + route.typeName;
}

void BrelNavigatorObserver::didPush(const RouteInfo& route, const std::optional<RouteInfo>& previousRoute) {
    // No identifier: the page stack gives it the moment of the push.
    auto page = std::make_shared<ha::PageInfoData>("", pageName(route, previousRoute));
    ha::Performance::instance().pushEvent(std::make_shared<ha::RouterEvent>(ha::RouterEventType::push, page));
}

void BrelNavigatorObserver::didPop(const RouteInfo&, const std::optional<RouteInfo>&) {
    ha::Performance::instance().pushEvent(std::make_shared<ha::RouterEvent>(ha::RouterEventType::pop));
}

}  // namespace brel
