// The engine core's process-wide values, for every ProcessGuard.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "support/ProcessGuard.h"

namespace wf::test {
namespace {

std::string idsText(const std::vector<int>& ids) {
    std::string out = std::to_string(ids.size()) + " [";
    for (std::size_t i = 0; i < ids.size(); ++i) out += (i ? " " : "") + std::to_string(ids[i]);
    return out + "]";
}

[[maybe_unused]] const bool registered = [] {
    // Seeded runs repeat exactly; a test may draw as much as it likes, and the next one starts
    // from the same point of the sequence whatever ran before it.
    ProcessGuard::watch({"Random sequence", [] { return Random::state(); },
                         [] {
                             return std::function<void()>(
                                 [saved = Random::state()] { Random::setState(saved); });
                         },
                         false});
    // A sink left behind would keep collecting (or printing) every later test's lines.
    ProcessGuard::watch({"Log sinks", [] { return idsText(Log::sinkIds()); },
                         [] {
                             return std::function<void()>([saved = Log::sinkIds()] {
                                 for (int id : Log::sinkIds())
                                     if (std::find(saved.begin(), saved.end(), id) == saved.end())
                                         Log::removeSink(id);
                             });
                         }});
    // An engine left current would be the one the static facades of the next test reach. It is
    // only reported: a guard cannot end it.
    ProcessGuard::watch({"current Engine",
                         [] {
                             Engine* e = Engine::currentOrNull();
                             return e ? "the engine at " +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(e))
                                      : std::string("none");
                         },
                         [] { return std::function<void()>([] {}); }});
    return true;
}();

}  // namespace
}  // namespace wf::test
