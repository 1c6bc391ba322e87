#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace quorvel {

// A map that keeps its entries in the order their keys were first stored.
// Storing under a key that is already present replaces the value in place, so
// a theme's kinds are applied in the order the folder listed them, even when
// a later file (a ".cur" after a ".png") replaces an earlier one's path.
template <typename Key, typename Value>
class InsertionOrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    void insert_or_assign(const Key& key, Value value) {
        const auto [place, inserted] = places_.try_emplace(key, entries_.size());
        if (inserted) {
            entries_.emplace_back(key, std::move(value));
        } else {
            entries_[place->second].second = std::move(value);
        }
    }

    template <typename Lookup>
    const Value* find(const Lookup& key) const {
        const auto place = places_.find(key);
        return place == places_.end() ? nullptr : &entries_[place->second].second;
    }

    template <typename Lookup>
    bool contains(const Lookup& key) const {
        return places_.find(key) != places_.end();
    }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    friend bool operator==(const InsertionOrderedMap& a, const InsertionOrderedMap& b) {
        return a.entries_ == b.entries_;
    }

private:
    std::vector<Entry> entries_;
    std::map<Key, std::size_t, std::less<>> places_;
};

}  // namespace quorvel
