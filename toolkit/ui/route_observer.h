#pragma once

#include <optional>
#include <string>

namespace toolkit {

// A page or modal route as observers see it. The window's own page is "/".
struct RouteInfo {
    std::optional<std::string> name;
    // Names a route that has no name of its own.
    std::string typeName;

    bool operator==(const RouteInfo&) const = default;
};

inline constexpr const char* kRootRouteName = "/";

// Hears the routes of a window's modal layer come and go. Registered observers hear
// the routes already open as pushes, the window's page "/" first.
class RouteObserver {
public:
    virtual ~RouteObserver() = default;
    virtual void didPush(const RouteInfo& route, const std::optional<RouteInfo>& previousRoute) {
        (void)route;
        (void)previousRoute;
    }
    virtual void didPop(const RouteInfo& route, const std::optional<RouteInfo>& previousRoute) {
        (void)route;
        (void)previousRoute;
    }
};

}  // namespace toolkit
