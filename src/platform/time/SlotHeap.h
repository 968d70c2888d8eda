#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace wf {

// A binary min-heap of pointers in which each element remembers its own place (the int member
// `Slot`, -1 while it is outside), so that it can leave from the middle in O(log n). `Before`
// orders two elements; the heap's top is the element nothing comes before.
template <class T, int T::*Slot, class Before>
class SlotHeap {
public:
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    T* top() const { return items_.front(); }
    bool contains(const T& x) const { return x.*Slot >= 0; }

    void push(T* x) {
        items_.push_back(x);
        x->*Slot = static_cast<int>(items_.size() - 1);
        up(items_.size() - 1);
    }
    T* pop() {
        T* x = items_.front();
        remove(*x);
        return x;
    }
    // Takes x out; nothing happens when it is not in.
    void remove(T& x) {
        int at = x.*Slot;
        if (at < 0) return;
        x.*Slot = -1;
        auto i = static_cast<std::size_t>(at);
        T* last = items_.back();
        items_.pop_back();
        if (i == items_.size()) return;
        place(i, last);
        up(i);
        down(static_cast<std::size_t>(last->*Slot));
    }

private:
    void place(std::size_t i, T* x) {
        items_[i] = x;
        x->*Slot = static_cast<int>(i);
    }
    void up(std::size_t i) {
        T* x = items_[i];
        while (i > 0) {
            std::size_t parent = (i - 1) / 2;
            if (!before_(*x, *items_[parent])) break;
            place(i, items_[parent]);
            i = parent;
        }
        place(i, x);
    }
    void down(std::size_t i) {
        T* x = items_[i];
        std::size_t n = items_.size();
        for (;;) {
            std::size_t child = 2 * i + 1;
            if (child >= n) break;
            if (child + 1 < n && before_(*items_[child + 1], *items_[child])) ++child;
            if (!before_(*items_[child], *x)) break;
            place(i, items_[child]);
            i = child;
        }
        place(i, x);
    }

    std::vector<T*> items_;
    Before before_;
};

}  // namespace wf
