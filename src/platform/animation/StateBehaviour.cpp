/*
 * Keeps one table of factories by name for the whole process; a mutex guards each use.
 */
#include "platform/animation/StateBehaviour.h"

#include <map>
#include <mutex>

namespace wf {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, StateBehaviour::Factory, std::less<>> factories;
};
// Built on first use, so code that registers during static initialisation finds it ready.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void StateBehaviour::registerFactory(std::string name, Factory factory) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering a name again replaces its factory.
    r.factories[std::move(name)] = std::move(factory);
}

bool StateBehaviour::isRegistered(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.factories.find(name) != r.factories.end();
}

std::unique_ptr<StateBehaviour> StateBehaviour::create(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(name);
    // The factory runs under the lock, so it must not call the registry itself.
    return it == r.factories.end() ? nullptr : it->second();
}

}  // namespace wf
