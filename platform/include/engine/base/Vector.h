/*
 * Keeps a std::vector of pointers and pairs each stored slot with one retain, which is given back
 * with one release when the slot goes. Elements must therefore be pointer-like, with retain() and
 * release(). Adding methods retain before storing, and single removals take the pointer out before
 * releasing it, since a release may destroy the object. Moves and swaps carry references along
 * without touching the counts.
 */
#pragma once
// An ordered container of engine objects that retains what it holds.

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace engine {

template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items)
    {
        for (T item : items) pushBack(item);
    }
    // A shallow copy: both containers point at the same objects, so each slot needs its own
    // retain.
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            // The copy retains the new items first; after the swap its destructor releases the old
            // ones, so items in both containers survive.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept
    {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            // The references now belong to this container, so the source must end empty or its
            // destructor would release them again.
            other._data.clear();
        }
        return *this;
    }
    ~Vector() { clear(); }

    void swap(Vector& other) noexcept { _data.swap(other._data); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    void reserve(size_t n) { _data.reserve(n); }

    T at(size_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    bool contains(T item) const { return std::find(_data.begin(), _data.end(), item) != _data.end(); }
    // Index of the item, or -1.
    long getIndex(T item) const
    {
        auto it = std::find(_data.begin(), _data.end(), item);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }

    // Null items are ignored: a container never holds null.
    void pushBack(T item)
    {
        if (!item) return;
        item->retain();
        _data.push_back(item);
    }
    void insert(size_t index, T item)
    {
        if (!item) return;
        item->retain();
        // An index past the end appends: with 3 items, index 10 becomes 3.
        _data.insert(_data.begin() + static_cast<long>(std::min(index, _data.size())), item);
    }
    void popBack()
    {
        if (_data.empty()) return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first occurrence (all of them when removeAll is true).
    void eraseObject(T item, bool removeAll = false)
    {
        // Matches by pointer identity. For [a, b, a], erasing a leaves [b, a], or [b] with two
        // releases when removeAll is true.
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == item) {
                T found = *it;
                it = _data.erase(it);
                found->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    iterator erase(iterator position)
    {
        // The position must refer to an element; end() is not allowed.
        T found = *position;
        iterator next = _data.erase(position);
        found->release();
        return next;
    }
    void erase(size_t index)
    {
        if (index < _data.size()) erase(_data.begin() + static_cast<long>(index));
    }
    void replace(size_t index, T item)
    {
        if (index >= _data.size() || !item) return;
        // Retaining first keeps the object alive when an item replaces itself: a count of 1 goes
        // to 2, then back to 1.
        item->retain();
        _data[index]->release();
        _data[index] = item;
    }
    void clear()
    {
        // Detach first: releasing may destroy objects that look at this container.
        std::vector<T> old;
        old.swap(_data);
        for (T item : old) item->release();
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    // The raw pointers, for sorting in place (sorting keeps ownership unchanged).
    std::vector<T>& data() { return _data; }
    const std::vector<T>& data() const { return _data; }

private:
    void retainAll()
    {
        for (T item : _data) item->retain();
    }

    // Never holds null through the adding methods; an object stored twice is retained twice.
    std::vector<T> _data;
};

} // namespace engine
