#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/objects/Object.h"
#include "platform/time/SlotHeap.h"

namespace wf {

class Component;

// Delayed and repeating calls of components' operations by name, in game time.
class Invoker {
public:
    void add(Component& owner, std::string_view op, double dueTime, long long frame, float rate);
    // Cancelling and asking cost what the owner's own calls are, whatever the others.
    void cancel(const Component& owner, std::optional<std::string_view> op = std::nullopt);
    bool pending(const Component& owner, std::optional<std::string_view> op = std::nullopt) const;
    // Runs the calls that are due, in the order they fall due (calls due at the same time in
    // the order they were added). A frame costs what is due, not every call waiting.
    void runDue(double gameTime, long long frame);
    size_t size() const { return calls_.size(); }
    // Searches every call for the next one to run instead of keeping them queued: slower, and
    // kept so that tests can hold the queue to what the plain search does.
    void useFullSearch(bool on) { fullSearch_ = on; }

private:
    struct Call;
    using Calls = std::list<Call>;
    struct Call {
        Component* owner = nullptr;
        std::shared_ptr<Liveness> life;
        std::string op;
        double due = 0;
        long long afterFrame = 0;
        float rate = -1;          // < 0: once
        std::uint64_t order = 0;  // when it was added
        bool cancelled = false;
        int slot = -1;  // place in `queue_`
        Calls::iterator self;
    };
    struct Sooner {
        bool operator()(const Call& a, const Call& b) const {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        }
    };
    void enqueue(Call& c);
    void drop(Call& c);  // cancels it; it goes at the end of the next runDue
    void erase(Calls::iterator it);
    void runDueBySearch(double gameTime, long long frame);
    Calls calls_;  // in the order they were added
    std::unordered_map<const Component*, std::vector<Calls::iterator>> byOwner_;
    // Every call that may still run, soonest first (a call whose due time is not a number never
    // falls due and stays out).
    SlotHeap<Call, &Call::slot, Sooner> queue_;
    std::vector<Call*> dropped_;  // cancelled, waiting to be erased
    std::uint64_t added_ = 0;
    bool fullSearch_ = false;
};

}  // namespace wf
