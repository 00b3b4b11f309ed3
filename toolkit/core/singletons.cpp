#include "toolkit/core/singletons.h"

namespace toolkit {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void Singletons::add(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void Singletons::resetAll() {
    // Take the list first: a destructor may create (and register) another instance.
    auto list = std::move(resets());
    resets().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

}  // namespace toolkit
