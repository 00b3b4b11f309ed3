#pragma once

#include <typeindex>
#include <typeinfo>

namespace toolkit {

// A dispatched plain action, seen without its type by middleware and reducers.
class ActionRef {
public:
    template <class A>
    ActionRef(const A& action) : m_ptr(&action), m_type(typeid(A)) {}  // NOLINT: implicit on purpose

    template <class A>
    const A* as() const {
        return m_type == typeid(A) ? static_cast<const A*>(m_ptr) : nullptr;
    }
    template <class A>
    bool is() const {
        return m_type == typeid(A);
    }
    std::type_index type() const { return m_type; }

private:
    const void* m_ptr;
    std::type_index m_type;
};

}  // namespace toolkit
