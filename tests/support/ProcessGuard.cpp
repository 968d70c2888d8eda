#include "support/ProcessGuard.h"

#include <deque>

namespace wf::test {
namespace {

// A deque: the guards keep pointers to the values.
std::deque<ProcessGuard::Value>& values() {
    static std::deque<ProcessGuard::Value> v;
    return v;
}

}  // namespace

bool ProcessGuard::watch(Value value) {
    values().push_back(std::move(value));
    return true;
}

ProcessGuard::ProcessGuard() {
    saved_.reserve(values().size());
    for (const Value& v : values()) saved_.push_back({&v, v.read(), v.save()});
}

ProcessGuard::~ProcessGuard() {
    restore();
}

std::vector<std::string> ProcessGuard::changed() const {
    std::vector<std::string> out;
    for (const Saved& s : saved_) {
        if (!s.value->blame) continue;
        std::string now = s.value->read();
        if (now != s.text) out.push_back(s.value->name + ": " + s.text + " -> " + now);
    }
    return out;
}

void ProcessGuard::restore() {
    // Last named first: a value may depend on one named before it. Every value is put back,
    // whether it reads as changed or not: work still on its way (an ad network's answer on a
    // worker thread) may change it the moment after it was read.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) it->putBack();
}

}  // namespace wf::test
