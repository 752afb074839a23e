/*
 * A hash table of pointers in which each entry owns one reference: insert takes it, and replacing,
 * erasing, clearing or destroying the map gives it back. References are dropped only after the
 * table has been updated, because a release can delete an object whose destructor may reach this
 * map again. Iteration follows no set order.
 */
#pragma once
// A keyed container of engine objects that retains its values.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class K, class V>
class Map {
public:
    using iterator = typename std::unordered_map<K, V>::iterator;
    using const_iterator = typename std::unordered_map<K, V>::const_iterator;

    Map() = default;
    Map(const Map& other) : _data(other._data)
    {
        // Copying the table copies only pointers, so the new map needs its own reference to each
        // value.
        for (auto& entry : _data) entry.second->retain();
    }
    Map& operator=(const Map& other)
    {
        if (this != &other) {
            // The copy retains the incoming values first; after the swap it releases the old ones
            // on leaving scope.
            Map copy(other);
            _data.swap(copy._data);
        }
        return *this;
    }
    ~Map() { clear(); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }

    // The value under the key, or null.
    V at(const K& key) const
    {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    // Stores the value, replacing (and releasing) an older one; a null value is ignored.
    void insert(const K& key, V value)
    {
        if (!value) return;
        // Retained before the old value goes: storing the same object again at count 1 goes to 2
        // and back to 1, never to 0.
        value->retain();
        auto it = _data.find(key);
        if (it != _data.end()) {
            V old = it->second;
            it->second = value;
            old->release();
        } else {
            _data.emplace(key, value);
        }
    }
    void erase(const K& key)
    {
        auto it = _data.find(key);
        if (it == _data.end()) return;
        V old = it->second;
        _data.erase(it);
        old->release();
    }
    std::vector<K> keys() const
    {
        std::vector<K> result;
        result.reserve(_data.size());
        for (auto& entry : _data) result.push_back(entry.first);
        return result;
    }
    void clear()
    {
        std::unordered_map<K, V> old;
        old.swap(_data);
        for (auto& entry : old) entry.second->release();
    }

    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

private:
    std::unordered_map<K, V> _data;
};

} // namespace engine
