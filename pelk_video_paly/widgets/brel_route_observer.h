#pragma once

#include "toolkit/ui/route_observer.h"

namespace pelk {

// Hands the window's routes to the performance monitor's page stack.
class BrelRouteObserver : public toolkit::RouteObserver {
public:
    void didPush(const toolkit::RouteInfo& route,
                 const std::optional<toolkit::RouteInfo>& previousRoute) override;
    void didPop(const toolkit::RouteInfo& route,
                const std::optional<toolkit::RouteInfo>& previousRoute) override;
};

}  // namespace pelk
