#pragma once

#include <functional>
#include <string>

namespace vell {

class ZentaBaseWidget;

// The kit's own view for an id of its chrome, or none.
std::function<ZentaBaseWidget*()> kitControlFactory(const std::string& id);

// Registers every view of the kit's chrome under its id (once per process).
void registerKitControls();

}  // namespace vell
