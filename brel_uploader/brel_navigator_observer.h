#pragma once

#include <optional>
#include <string>

namespace brel {

// What the observer needs of a route of the window's navigator.
struct RouteInfo {
    std::optional<std::string> name;
    // The route's type name, which names a route that has no name of its own.
    std::string typeName;
};

// Feeds the navigator's page pushes and pops into the monitor's page stack.
class BrelNavigatorObserver {
public:
    static BrelNavigatorObserver& singleInstance();

    void didPush(const RouteInfo& route, const std::optional<RouteInfo>& previousRoute);
    void didPop(const RouteInfo& route, const std::optional<RouteInfo>& previousRoute);

    // The page name of a pushed route.
    static std::string pageName(const RouteInfo& route, const std::optional<RouteInfo>& previousRoute);
};

}  // namespace brel
