/*
 * Keeps one process-wide atomic pointer and picks the store from it on each call.
 */
#include "platform/store/Prefs.h"

#include <atomic>

namespace wf {
namespace {

std::atomic<PreferenceStore*> bound{nullptr};

PreferenceStore& fallback() {
    // Built on the first unbound call and then kept, so its keys are still there after a later
    // bind and unbind.
    static const std::unique_ptr<PreferenceStore> store = PreferenceStore::openInMemory();
    return *store;
}

}  // namespace

void Prefs::bind(PreferenceStore* store) {
    bound.store(store, std::memory_order_release);
}

PreferenceStore& Prefs::store() {
    PreferenceStore* s = bound.load(std::memory_order_acquire);
    return s ? *s : fallback();
}

}  // namespace wf
