// A map from names to owned objects that is walked in the order the names were added.
// Scenes update their objects by walking such a map, and a replay must make the same
// updates in the same order on any machine: a hash map's order depends on its bucket
// history and on the standard library, this one's on nothing but the game.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

template <class T>
class NamedMap {
public:
    using Entry = std::pair<const std::string, std::unique_ptr<T>>;
    using iterator = typename std::list<Entry>::iterator;
    using const_iterator = typename std::list<Entry>::const_iterator;
    using mapped_type = std::unique_ptr<T>;

    NamedMap() = default;
    NamedMap(const NamedMap&) = delete;
    NamedMap& operator=(const NamedMap&) = delete;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    std::size_t count(const std::string& name) const { return index.count(name); }

    iterator find(const std::string& name) {
        auto it = index.find(name);
        return it == index.end() ? entries.end() : it->second;
    }
    const_iterator find(const std::string& name) const {
        auto it = index.find(name);
        return it == index.end() ? entries.end() : const_iterator(it->second);
    }

    // The entry of that name, added last in the walk when it is new, as a map's [] does.
    std::unique_ptr<T>& operator[](const std::string& name) {
        auto it = index.find(name);
        if (it != index.end()) return it->second->second;
        entries.emplace_back(name, nullptr);
        index.emplace(name, std::prev(entries.end()));
        return entries.back().second;
    }

    // Takes the entry out of the walk and the index; its object goes with it. The others
    // keep their places.
    void erase(iterator it) {
        index.erase(it->first);
        entries.erase(it);
    }
    void clear() {
        index.clear();
        entries.clear();
    }

private:
    std::list<Entry> entries;  // in the order the names were added
    std::unordered_map<std::string, iterator> index;
};
