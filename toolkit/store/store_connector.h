#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <utility>

#include "toolkit/async/subscription.h"
#include "toolkit/ui/error_view.h"

namespace toolkit {

// When a connected view is rebuilt: only when its view model differs (by value) from
// the one last built, or at every change of the store (a view that also reads what its
// view model does not hold).
enum class Rebuild { whenChanged, always };

// Connects a view to a store: the view model is selected from each new state and the
// view is rebuilt as its `Rebuild` mode says. A rebuild updates the view from the view
// model; it never re-creates a child that holds state. A build that throws shows the
// error view in the view's place; a connector made without a view (null) only hands the
// error to the error handler.
template <class VM>
class StoreConnector {
public:
    using Builder = std::function<void(const VM&)>;

    // The view is the widget the builder updates, usually the connector's owner.
    explicit StoreConnector(QWidget* view) : m_view(view) {}
    // The store's listener refers to this object: a copy or a moved-to connector would
    // leave it calling into the old one.
    StoreConnector(const StoreConnector&) = delete;
    StoreConnector& operator=(const StoreConnector&) = delete;

    template <class StoreT, class Converter>
    StoreConnector(QWidget* view, StoreT& store, Converter converter, Builder builder,
                   Rebuild mode = Rebuild::whenChanged)
        : m_view(view) {
        connect(store, std::move(converter), std::move(builder), mode);
    }

    // Builds at once from the current state, then follows the store.
    template <class StoreT, class Converter>
    void connect(StoreT& store, Converter converter, Builder builder, Rebuild mode = Rebuild::whenChanged) {
        m_builder = std::move(builder);
        m_mode = mode;
        update(converter(store.state()));
        m_subscription = store.onChange([this, converter](const auto& state) { update(converter(state)); });
    }

    void disconnect() { m_subscription.cancel(); }

    const VM& viewModel() const { return *m_vm; }
    int buildCount() const { return m_builds; }

private:
    void update(VM vm) {
        // A view model that cannot be compared is rebuilt every time.
        if constexpr (std::equality_comparable<VM>) {
            if (m_mode == Rebuild::whenChanged && m_vm && *m_vm == vm) return;
        }
        m_vm = std::move(vm);
        ++m_builds;
        if (!m_builder) return;
        try {
            m_builder(*m_vm);
        } catch (...) {
            showBuildFailure(m_view, {std::current_exception(), "while building a view"});
            return;
        }
        if (m_view) clearBuildFailure(m_view);
    }

    std::optional<VM> m_vm;
    Builder m_builder;
    Subscription m_subscription;
    Rebuild m_mode = Rebuild::whenChanged;
    int m_builds = 0;
    QWidget* m_view = nullptr;
};

}  // namespace toolkit
