#pragma once
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/objects/Object.h"

namespace wf {

class Component;

// Delayed and repeating calls of components' operations by name, in game time.
class Invoker {
public:
    void add(Component& owner, std::string_view op, double dueTime, long long frame, float rate);
    // Cancelling and asking cost what the owner's own calls are, whatever the others.
    void cancel(const Component& owner, std::optional<std::string_view> op = std::nullopt);
    bool pending(const Component& owner, std::optional<std::string_view> op = std::nullopt) const;
    // Runs the calls that are due, in the order they fall due.
    void runDue(double gameTime, long long frame);
    size_t size() const { return calls_.size(); }

private:
    struct Call {
        Component* owner;
        std::shared_ptr<Liveness> life;
        std::string op;
        double due;
        long long afterFrame;
        float rate;  // < 0: once
        bool cancelled = false;
    };
    using Calls = std::list<Call>;
    void erase(Calls::iterator it);
    Calls calls_;  // in the order they were added
    std::unordered_map<const Component*, std::vector<Calls::iterator>> byOwner_;
};

}  // namespace wf
