#pragma once
// A vector that loses its first element in O(1): erasing the front moves a head offset instead
// of the elements after it, and the dead front is dropped once it outgrows the live part (or
// when a caller asks for a plain std::vector). For lists whose oldest entries go first, like a
// layer of bullets: erasing the front of a std::vector moves every sibling each time.
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

template <typename T>
class HeadVector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    HeadVector() = default;
    HeadVector(const HeadVector& other) : m_items(other.begin(), other.end()) {}
    HeadVector(HeadVector&& other) noexcept : m_items(std::move(other.m_items)), m_head(other.m_head) {
        other.m_items.clear();
        other.m_head = 0;
    }
    HeadVector& operator=(const HeadVector& other) {
        if (this != &other) {
            m_items.assign(other.begin(), other.end());
            m_head = 0;
        }
        return *this;
    }
    HeadVector& operator=(HeadVector&& other) noexcept {
        if (this != &other) {
            m_items = std::move(other.m_items);
            m_head = other.m_head;
            other.m_items.clear();
            other.m_head = 0;
        }
        return *this;
    }
    explicit HeadVector(std::vector<T> items) : m_items(std::move(items)) {}

    [[nodiscard]] iterator begin() { return m_items.begin() + static_cast<std::ptrdiff_t>(m_head); }
    [[nodiscard]] iterator end() { return m_items.end(); }
    [[nodiscard]] const_iterator begin() const { return m_items.cbegin() + static_cast<std::ptrdiff_t>(m_head); }
    [[nodiscard]] const_iterator end() const { return m_items.cend(); }
    [[nodiscard]] const_iterator cbegin() const { return begin(); }
    [[nodiscard]] const_iterator cend() const { return end(); }
    [[nodiscard]] reverse_iterator rbegin() { return reverse_iterator(end()); }
    [[nodiscard]] reverse_iterator rend() { return reverse_iterator(begin()); }
    [[nodiscard]] const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    [[nodiscard]] const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    [[nodiscard]] size_type size() const { return m_items.size() - m_head; }
    [[nodiscard]] bool empty() const { return m_items.size() == m_head; }
    [[nodiscard]] T& operator[](size_type i) { return m_items[m_head + i]; }
    [[nodiscard]] const T& operator[](size_type i) const { return m_items[m_head + i]; }
    [[nodiscard]] T& front() { return m_items[m_head]; }
    [[nodiscard]] const T& front() const { return m_items[m_head]; }
    [[nodiscard]] T& back() { return m_items.back(); }
    [[nodiscard]] const T& back() const { return m_items.back(); }

    void push_back(const T& value) { m_items.push_back(value); }
    iterator insert(const_iterator pos, const T& value) { return m_items.insert(pos, value); }
    // At the front: O(1); elsewhere as std::vector (the elements after pos move).
    iterator erase(const_iterator pos) {
        if (pos != begin()) return m_items.erase(pos);
        m_items[m_head] = T{};  // the dead slot holds nothing
        ++m_head;
        if (m_head == m_items.size()) {
            clear();
        } else if (m_head > m_items.size() - m_head) {
            dropHead();
        }
        return begin();
    }
    void clear() {
        m_items.clear();
        m_head = 0;
    }
    // Hands the elements out and leaves this empty.
    [[nodiscard]] std::vector<T> release() {
        dropHead();
        std::vector<T> out;
        out.swap(m_items);
        return out;
    }

    // A copy as a plain vector (callers that keep a snapshot while the list changes).
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

private:
    void dropHead() {
        m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }

    std::vector<T> m_items;
    size_type m_head = 0;  // m_items[0, m_head) are dead
};

} // namespace eng
