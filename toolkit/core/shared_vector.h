#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace toolkit {

// A list held by value in store states that is read far more often than it changes:
// copies share one immutable vector, so copying a state that holds thousands of entries
// (each dispatch copies the state, and so does each notification) costs one reference
// count instead of one per entry. It changes only by being replaced.
template <class T>
class SharedVector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;

    SharedVector() = default;
    SharedVector(std::vector<T> items)  // NOLINT: a vector is taken over where a list is expected
        : m_items(items.empty() ? nullptr : std::make_shared<const std::vector<T>>(std::move(items))) {}
    SharedVector(std::initializer_list<T> items) : SharedVector(std::vector<T>(items)) {}

    const std::vector<T>& vec() const { return m_items ? *m_items : emptyVector(); }
    operator const std::vector<T>&() const { return vec(); }  // NOLINT: read as the vector it is

    const_iterator begin() const { return vec().begin(); }
    const_iterator end() const { return vec().end(); }
    size_type size() const { return m_items ? m_items->size() : 0; }
    bool empty() const { return size() == 0; }
    const T* data() const { return vec().data(); }
    const T& operator[](size_type i) const { return (*m_items)[i]; }
    const T& at(size_type i) const { return vec().at(i); }
    const T& front() const { return vec().front(); }
    const T& back() const { return vec().back(); }

    // The same storage: equal without looking at the entries.
    bool sharesWith(const SharedVector& other) const { return m_items == other.m_items; }

    friend bool operator==(const SharedVector& a, const SharedVector& b) {
        return a.sharesWith(b) || a.vec() == b.vec();
    }
    friend bool operator==(const SharedVector& a, const std::vector<T>& b) { return a.vec() == b; }

private:
    static const std::vector<T>& emptyVector() {
        static const std::vector<T> none;
        return none;
    }

    std::shared_ptr<const std::vector<T>> m_items;
};

}  // namespace toolkit
