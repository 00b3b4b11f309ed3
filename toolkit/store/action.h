#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace toolkit {

// A dispatched plain action, seen without its type by middleware and reducers. It
// shares ownership of the action, so a middleware may keep it (and `next`) and pass
// it on later, after the dispatch that carried it has returned.
class ActionRef {
public:
    template <class A>
    requires(!std::is_same_v<std::remove_cvref_t<A>, ActionRef>)
        ActionRef(A&& action)  // NOLINT: implicit on purpose
        : m_ptr(std::make_shared<const std::remove_cvref_t<A>>(std::forward<A>(action))),
          m_type(typeid(std::remove_cvref_t<A>)) {}

    template <class A>
    const A* as() const {
        return m_type == typeid(A) ? static_cast<const A*>(m_ptr.get()) : nullptr;
    }
    template <class A>
    bool is() const {
        return m_type == typeid(A);
    }
    std::type_index type() const { return m_type; }

private:
    std::shared_ptr<const void> m_ptr;
    std::type_index m_type;
};

}  // namespace toolkit
