/*
 * Tracks which live components get per-frame calls; each component stores its own slot, so removal
 * needs no search in `items`. Neither add nor remove shifts entries under a running walk:
 * newcomers wait in `pending` and leavers become nulls. Once the outermost walk ends, settle
 * closes the gaps and appends the newcomers.
 */
#include "platform/objects/HookLists.h"

#include <algorithm>

namespace wf {

unsigned HookLists::hookBit(int list) {
    switch (list) {
        case kUpdate:
            return Component::kHookUpdate;
        case kFixedUpdate:
            return Component::kHookFixedUpdate;
        default:
            return Component::kHookLateUpdate;
    }
}

void HookLists::add(Component& c) {
    for (int i = 0; i < Component::kListedHooks; ++i) {
        // -1 means not in this list, so adding twice leaves one entry.
        if (!(c.hooks_ & hookBit(i)) || c.listIndex_[i] != -1) continue;
        auto& l = lists_[i];
        if (l.walking) {
            c.listIndex_[i] = -2;  // waiting in `pending`
            l.pending.push_back(&c);
        } else {
            c.listIndex_[i] = static_cast<int>(l.items.size());
            l.items.push_back(&c);
        }
    }
    if (!c.started_) startQueue_.push_back(&c);
}

void HookLists::remove(Component& c) {
    for (int i = 0; i < Component::kListedHooks; ++i) {
        int idx = c.listIndex_[i];
        if (idx == -1) continue;
        auto& l = lists_[i];
        if (idx == -2) {
            l.pending.erase(std::remove(l.pending.begin(), l.pending.end(), &c), l.pending.end());
        } else {
            l.items[static_cast<size_t>(idx)] = nullptr;
            // Closing the gaps costs the whole list: once they are many, or after the next
            // walk, so that removing every component of a scene costs what they are.
            ++l.holes;
            // With 3 entries the first removal leaves a hole (2 > 3 fails) and the second settles
            // the list (4 > 3).
            if (!l.walking && l.holes * 2 > l.items.size()) settle(l, i);
        }
        c.listIndex_[i] = -1;
    }
    // Nulled rather than erased, so positions in the queue stay valid for code going through it.
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
}

void HookLists::settle(Entry& l, int list) {
    if (l.holes) {
        size_t out = 0;
        // [A, null, C] becomes [A, C], and C's stored slot drops from 2 to 1.
        for (Component* c : l.items)
            if (c) {
                c->listIndex_[list] = static_cast<int>(out);
                l.items[out++] = c;
            }
        l.items.resize(out);
        l.holes = 0;
    }
    for (Component* c : l.pending) {
        c->listIndex_[list] = static_cast<int>(l.items.size());
        l.items.push_back(c);
    }
    l.pending.clear();
}

size_t HookLists::size(List list) const {
    const auto& l = lists_[list];
    return static_cast<size_t>(std::count_if(l.items.begin(), l.items.end(),
                                             [](Component* c) { return c != nullptr; })) +
           l.pending.size();
}

}  // namespace wf
