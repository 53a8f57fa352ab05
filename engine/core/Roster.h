#pragma once
// A list of pointers kept in the order they were added, with adding and removing in constant time: a
// removed item leaves a null slot, and the slots close up once half of them are empty. Walk it by slot
// (Slots(), operator[]) and skip the nulls; Compact() is for points where nobody is walking it.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T> class Roster {
public:
    void Add(T* item) {
        if (!index_.emplace(item, items_.size()).second) return;
        items_.push_back(item);
    }
    bool Remove(T* item) {
        auto it = index_.find(item);
        if (it == index_.end()) return false;
        items_[it->second] = nullptr;
        index_.erase(it);
        ++holes_;
        return true;
    }
    bool Contains(T* item) const { return index_.contains(item); }
    size_t Size() const { return index_.size(); }

    size_t Slots() const { return items_.size(); }
    T* operator[](size_t slot) const { return items_[slot]; }

    void Compact() {
        if (holes_ == 0 || holes_ * 2 < items_.size()) return;
        size_t kept = 0;
        for (T* item : items_) {
            if (!item) continue;
            index_[item] = kept;
            items_[kept++] = item;
        }
        items_.resize(kept);
        holes_ = 0;
    }
    void Clear() {
        items_.clear();
        index_.clear();
        holes_ = 0;
    }

private:
    std::vector<T*> items_;
    std::unordered_map<T*, size_t> index_;
    size_t holes_ = 0;
};

} // namespace engine
