#pragma once
#include <functional>
#include <vector>

#include "platform/objects/Component.h"

namespace wf {

// Per-hook lists of the live components that override update, fixedUpdate or lateUpdate.
// Changes made while a list is walked take effect once the walk is over.
class HookLists {
public:
    enum List { kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2 };

    void add(Component& c);
    void remove(Component& c);
    // Calls fn for every component in the list that has started and is not being destroyed, in
    // the order they joined it.
    template <class Fn>
    void forEach(List list, Fn&& fn) {
        auto& l = lists_[list];
        ++l.walking;
        for (size_t i = 0; i < l.items.size(); ++i) {
            Component* c = l.items[i];
            if (c && c->started_ && !c->destroyRequested()) fn(*c);
        }
        --l.walking;
        if (l.walking == 0) settle(l, list);
    }
    size_t size(List list) const;

    // Components enabled but not started yet.
    std::vector<Component*>& startQueue() { return startQueue_; }

private:
    struct Entry {
        std::vector<Component*> items;
        std::vector<Component*> pending;
        int walking = 0;
        std::size_t holes = 0;  // removed entries still in `items` as nulls
    };
    static unsigned hookBit(int list);
    void settle(Entry& l, int list);
    Entry lists_[Component::kListedHooks];
    std::vector<Component*> startQueue_;
};

}  // namespace wf
