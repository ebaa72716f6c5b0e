// A layout's index from names to widgets, groups, tags, definitions, variables
// or modes: exact-text keys, one value per key, walked in insertion order, so
// the walks that take the first hit (groups holding a widget, and the like)
// always find the same one.
#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class V>
class PixUIIndex {
public:
    using Entry = std::pair<std::string, V>;

    bool has(const std::string& key) const { return positions_.count(key) != 0; }

    // The value under the key, or null when there is none.
    const V* find(const std::string& key) const {
        auto it = positions_.find(key);
        return it == positions_.end() ? nullptr : &entries_[it->second].second;
    }
    V* find(const std::string& key) {
        auto it = positions_.find(key);
        return it == positions_.end() ? nullptr : &entries_[it->second].second;
    }

    // Stores the value under the key: a key already present keeps its place
    // and takes the new value.
    void set(const std::string& key, V value) {
        auto it = positions_.find(key);
        if (it != positions_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        positions_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }

    bool remove(const std::string& key) {
        auto it = positions_.find(key);
        if (it == positions_.end()) return false;
        size_t at = it->second;
        positions_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, position] : positions_)
            if (position > at) position--;
        return true;
    }

    void clear() {
        entries_.clear();
        positions_.clear();
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The keys in insertion order (a copy, so callers may change the index while walking it).
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(entries_.size());
        for (const auto& entry : entries_) out.push_back(entry.first);
        return out;
    }

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> positions_;
};
