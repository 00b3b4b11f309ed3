#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "toolkit/async/subscription.h"

namespace toolkit {

// Connects a view to a store: the view model is selected from each new state and the
// view is rebuilt only when it differs (by value) from the one last built.
template <class VM>
class StoreConnector {
public:
    using Builder = std::function<void(const VM&)>;

    StoreConnector() = default;
    // The store's listener refers to this object: a copy or a moved-to connector would
    // leave it calling into the old one.
    StoreConnector(const StoreConnector&) = delete;
    StoreConnector& operator=(const StoreConnector&) = delete;

    template <class StoreT, class Converter>
    StoreConnector(StoreT& store, Converter converter, Builder builder) {
        connect(store, std::move(converter), std::move(builder));
    }

    // Builds at once from the current state, then follows the store.
    template <class StoreT, class Converter>
    void connect(StoreT& store, Converter converter, Builder builder) {
        m_builder = std::move(builder);
        update(converter(store.state()));
        m_subscription = store.onChange([this, converter](const auto& state) { update(converter(state)); });
    }

    void disconnect() { m_subscription.cancel(); }

    const VM& viewModel() const { return *m_vm; }
    int buildCount() const { return m_builds; }

private:
    void update(VM vm) {
        if (m_vm && *m_vm == vm) return;
        m_vm = std::move(vm);
        ++m_builds;
        if (m_builder) m_builder(*m_vm);
    }

    std::optional<VM> m_vm;
    Builder m_builder;
    Subscription m_subscription;
    int m_builds = 0;
};

}  // namespace toolkit
