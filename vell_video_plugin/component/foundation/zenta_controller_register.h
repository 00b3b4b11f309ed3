#pragma once

#include <map>
#include <memory>
#include <string>

namespace vell {

// Base of the sub-controllers that kit views find by their view id.
class ZentaBaseController {
public:
    virtual ~ZentaBaseController() = default;
};

// Per player: view id -> sub-controller.
class ZentaControllerRegister {
public:
    void registerController(const std::string& widgetId, std::shared_ptr<ZentaBaseController> controller) {
        m_controllers[widgetId] = std::move(controller);
    }
    std::shared_ptr<ZentaBaseController> controllerFor(const std::string& widgetId) const {
        const auto it = m_controllers.find(widgetId);
        return it == m_controllers.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, std::shared_ptr<ZentaBaseController>> m_controllers;
};

}  // namespace vell
