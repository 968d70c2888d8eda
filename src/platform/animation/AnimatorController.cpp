/*
 * Turns a controller's JSON into a checked AnimatorController and answers lookups on it by hash or
 * name. Loading goes from the resource reader to fromJson, which reads parameters first, then each
 * layer, and within a layer the states, then the transitions, then the default state. Names in the
 * JSON become indices on the way, so each step relies on the lists filled before it. The first
 * problem stops the load: the helpers return false with a path and an expectation in the shared
 * error string, and fromJson returns null. Two hash indexes built from the public vectors serve
 * parameterIndex and stateIndex, and they are stale after an edit until rebuildIndex runs.
 */
#include "platform/animation/AnimatorController.h"

#include <cstdint>
#include <limits>

#include "platform/animation/ControllerJson.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

namespace cj = controllerjson;

namespace {

// Fills a fresh parameter from one JSON object. The caller checks for duplicates, since this
// function does not see the other parameters.
bool readParameter(const Json& j, const std::string& where, AnimatorParameter& p,
                   std::string& error) {
    if (!cj::onlyKeys(j, where, {"name", "type", "default"}, error)) return false;
    // A missing, non-string or empty name gives the same error. An empty name has to fail here
    // because no later step would notice it.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return cj::fail(error, cj::at(where, "name"), "a parameter name");
    p.name = j["name"].get<std::string>();
    p.nameHash = animatorHash(p.name);
    std::string type;
    // A missing type is not an error for this reader. It leaves the string empty, which matches no
    // entry of the table and so fails below at the same path.
    if (!cj::string(j, where, "type", type, error)) return false;
    static constexpr std::array<std::pair<const char*, AnimatorParameterType>, 4> kTypes{
        {{"float", AnimatorParameterType::Float},
         {"int", AnimatorParameterType::Int},
         {"bool", AnimatorParameterType::Bool},
         {"trigger", AnimatorParameterType::Trigger}}};
    bool found = false;
    for (auto& [n, t] : kTypes)
        if (type == n) {
            p.type = t;
            found = true;
        }
    if (!found) return cj::fail(error, cj::at(where, "type"), "one of float, int, bool, trigger");
    // Without a default the parameter keeps the member initialisers: 0, 0 and false.
    if (!j.contains("default")) return true;
    const Json& d = j["default"];
    std::string dw = cj::at(where, "default");
    switch (p.type) {
        case AnimatorParameterType::Float:
            if (!d.is_number()) return cj::fail(error, dw, "a number");
            p.defaultFloat = d.get<float>();
            break;
        case AnimatorParameterType::Int: {
            std::string err;
            long long v = 0;
            // The limits of int are passed as the bounds because the value is narrowed to int
            // below. The text in err is used as the expectation, with the JSON path put in front
            // of it.
            if (!readInteger(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v,
                             err))
                return cj::fail(error, dw, err);
            p.defaultInt = static_cast<int>(v);
            break;
        }
        case AnimatorParameterType::Bool:
            if (!d.is_boolean()) return cj::fail(error, dw, "true or false");
            p.defaultBool = d.get<bool>();
            break;
        // Any default is refused for a trigger, even false, so the key has to be left out.
        case AnimatorParameterType::Trigger:
            return cj::fail(error, dw, "no default (a trigger starts unset)");
    }
    return true;
}

// Pairs the spelling of a mode in the JSON with its enum value. The match is exact and
// case-sensitive.
struct ModeName {
    const char* name;
    AnimatorConditionMode mode;
};
constexpr std::array<ModeName, 6> kModes{{{"true", AnimatorConditionMode::If},
                                          {"false", AnimatorConditionMode::IfNot},
                                          {"greater", AnimatorConditionMode::Greater},
                                          {"less", AnimatorConditionMode::Less},
                                          {"equals", AnimatorConditionMode::Equals},
                                          {"notEqual", AnimatorConditionMode::NotEqual}}};

// Text for the error message about a mode that does not fit. It has to list the same modes that
// modeFits accepts, or the message would mislead.
const char* modesFor(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "greater, less";
        case AnimatorParameterType::Int:
            return "greater, less, equals, notEqual";
        case AnimatorParameterType::Bool:
            return "true, false";
        case AnimatorParameterType::Trigger:
            return "true";
    }
    return "";
}

bool modeFits(AnimatorConditionMode m, AnimatorParameterType t) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (t) {
        case T::Float:
            return m == M::Greater || m == M::Less;
        // Ints are described by exclusion, so a new enum value would be accepted for them without
        // a change here, while the other types would refuse it.
        case T::Int:
            return m != M::If && m != M::IfNot;
        case T::Bool:
            return m == M::If || m == M::IfNot;
        case T::Trigger:
            return m == M::If;
    }
    return false;
}

// Transitions name their destination by state name; states are all read before any transition
// so that forward references work.
bool readTransition(const Json& j, const std::string& where, const AnimatorController& c,
                    const AnimatorLayer& layer, bool anyState, AnimatorTransition& t,
                    std::string& error) {
    // canTransitionToSelf is a key of any-state transitions. On a state's own transition it is
    // reported as an unknown key rather than ignored.
    if (anyState) {
        if (!cj::onlyKeys(j, where,
                          {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset",
                           "canTransitionToSelf"},
                          error))
            return false;
    } else if (!cj::onlyKeys(
                   j, where,
                   {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset"},
                   error)) {
        return false;
    }
    std::string to;
    if (!cj::string(j, where, "to", to, error)) return false;
    // The destination starts at -1 and stays there when nothing matches. A missing "to" leaves an
    // empty string, which no state can be called, so it fails by the same check.
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == to) t.destination = static_cast<int>(i);
    if (t.destination < 0)
        return cj::fail(error, cj::at(where, "to"),
                        "a state of layer '" + layer.name + "', not '" + to + "'");
    // The presence of the key is what switches the exit time on: "exitTime": 0 counts as having
    // one, while leaving it out does not.
    if (j.contains("exitTime")) {
        t.hasExitTime = true;
        if (!cj::number(j, where, "exitTime", t.exitTime, error)) return false;
        if (t.exitTime < 0)
            return cj::fail(error, cj::at(where, "exitTime"), "a time of 0 or more");
    }
    // Each of these keys is optional, and an absent one leaves the member's initial value, for
    // example a duration of 0 and fixedDuration true.
    if (!cj::number(j, where, "duration", t.duration, error) ||
        !cj::boolean(j, where, "fixedDuration", t.fixedDuration, error) ||
        !cj::number(j, where, "offset", t.offset, error) ||
        !cj::boolean(j, where, "canTransitionToSelf", t.canTransitionToSelf, error))
        return false;
    if (t.duration < 0)
        return cj::fail(error, cj::at(where, "duration"), "a duration of 0 or more");
    if (j.contains("conditions")) {
        const Json& cs = j["conditions"];
        std::string cw = cj::at(where, "conditions");
        if (!cs.is_array()) return cj::fail(error, cw, "a list of conditions");
        for (size_t i = 0; i < cs.size(); ++i) {
            std::string w = cj::at(cw, i);
            const Json& cond = cs[i];
            if (!cj::onlyKeys(cond, w, {"parameter", "mode", "threshold"}, error)) return false;
            std::string param, mode;
            if (!cj::string(cond, w, "parameter", param, error) ||
                !cj::string(cond, w, "mode", mode, error))
                return false;
            AnimatorCondition out;
            // Depends on the parameter slots having been built before any layer is read. The hash
            // finds a candidate, and the name comparison below rejects a different name that
            // happens to share the hash.
            out.parameter = c.parameterIndex(animatorHash(param));
            if (out.parameter < 0 || c.parameters[static_cast<size_t>(out.parameter)].name != param)
                return cj::fail(error, cj::at(w, "parameter"),
                                "a parameter of this controller, not '" + param + "'");
            const AnimatorParameter& p = c.parameters[static_cast<size_t>(out.parameter)];
            // A trigger has one possible mode, so its condition may leave the mode out:
            // {"parameter": "Attack"} reads as "true". For the other types an empty mode is
            // unknown and fails below.
            if (mode.empty() && p.type == AnimatorParameterType::Trigger) mode = "true";
            bool known = false;
            for (auto& m : kModes)
                if (mode == m.name) {
                    out.mode = m.mode;
                    known = true;
                }
            // The known flag is needed because out.mode starts as If. Without it a misspelt mode
            // on a bool or trigger would pass modeFits as "true".
            if (!known || !modeFits(out.mode, p.type))
                return cj::fail(error, cj::at(w, "mode"),
                                std::string("a mode for parameter '") + p.name + "' (" +
                                    modesFor(p.type) + "), not '" + mode + "'");
            if (!cj::number(cond, w, "threshold", out.threshold, error)) return false;
            t.conditions.push_back(out);
        }
    }
    // Without conditions or an exit time the transition would be taken on every update.
    if (t.conditions.empty() && !t.hasExitTime)
        return cj::fail(error, where, "a transition with conditions or an exit time");
    return true;
}

// Works in two passes over the states, then resolves the default. The layer name has to be read
// first, since the full-path hashes and several messages are built from it.
bool readLayer(const Json& j, const std::string& where, const AnimatorController& c,
               AnimatorLayer& layer, std::string& error) {
    if (!cj::onlyKeys(j, where, {"name", "defaultState", "weight", "states", "anyState"}, error))
        return false;
    if (!cj::string(j, where, "name", layer.name, error)) return false;
    if (layer.name.empty()) return cj::fail(error, cj::at(where, "name"), "a layer name");
    if (!cj::number(j, where, "weight", layer.defaultWeight, error)) return false;
    std::string sw = cj::at(where, "states");
    // Refusing an empty list here is what makes taking the front state for the default valid
    // further down.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return cj::fail(error, sw, "a list of at least one state");
    const Json& states = j["states"];
    for (size_t i = 0; i < states.size(); ++i) {
        std::string w = cj::at(sw, i);
        const Json& s = states[i];
        if (!cj::onlyKeys(s, w,
                          {"name", "clip", "length", "loop", "speed", "speedParameter",
                           "rootMotion", "transitions", "behaviours"},
                          error))
            return false;
        AnimatorState st;
        if (!cj::string(s, w, "name", st.name, error)) return false;
        if (st.name.empty()) return cj::fail(error, cj::at(w, "name"), "a state name");
        // Names must be unique within the layer because destinations and defaultState are resolved
        // by name, and those loops would settle on the last match.
        for (auto& other : layer.states)
            if (other.name == st.name)
                return cj::fail(
                    error, cj::at(w, "name"),
                    "a state name not used before in this layer, not '" + st.name + "'");
        st.nameHash = animatorHash(st.name);
        st.fullPathHash = animatorHash(layer.name + "." + st.name);
        // Set before the read below, which leaves the string alone when there is no "clip" key.
        st.clip.name = st.name;
        if (!cj::string(s, w, "clip", st.clip.name, error) ||
            !readClipFields(s, w, st.clip, error) || !cj::number(s, w, "speed", st.speed, error))
            return false;
        std::string speedParam;
        if (!cj::string(s, w, "speedParameter", speedParam, error)) return false;
        // An empty string counts as no speed parameter and leaves the index at -1. Otherwise the
        // index is tested before it is used to look at the type.
        if (!speedParam.empty()) {
            st.speedParameter = c.parameterIndex(animatorHash(speedParam));
            if (st.speedParameter < 0 ||
                c.parameters[static_cast<size_t>(st.speedParameter)].type !=
                    AnimatorParameterType::Float)
                return cj::fail(error, cj::at(w, "speedParameter"),
                                "a float parameter of this controller, not '" + speedParam + "'");
        }
        if (s.contains("behaviours")) {
            const Json& b = s["behaviours"];
            std::string bw = cj::at(w, "behaviours");
            if (!b.is_array()) return cj::fail(error, bw, "a list of behaviour names");
            for (size_t k = 0; k < b.size(); ++k) {
                // The string test has to come first, as get would throw on another JSON type.
                // Registration is checked during loading, so the behaviour types must be
                // registered by then. The message uses dump so that a value that is not a string
                // can be shown too.
                if (!b[k].is_string() || !StateBehaviour::isRegistered(b[k].get<std::string>()))
                    return cj::fail(error, cj::at(bw, k),
                                    "the name of a registered state behaviour, not " + b[k].dump());
                st.behaviours.push_back(b[k].get<std::string>());
            }
        }
        // States are added in JSON order with none skipped, so layer.states[i] comes from
        // states[i]. The second pass relies on that match.
        layer.states.push_back(std::move(st));
    }
    for (size_t i = 0; i < states.size(); ++i) {
        std::string w = cj::at(sw, i);
        if (!states[i].contains("transitions")) continue;
        const Json& ts = states[i]["transitions"];
        std::string tw = cj::at(w, "transitions");
        if (!ts.is_array()) return cj::fail(error, tw, "a list of transitions");
        for (size_t k = 0; k < ts.size(); ++k) {
            AnimatorTransition t;
            if (!readTransition(ts[k], cj::at(tw, k), c, layer, false, t, error)) return false;
            // This grows the transitions of one state and not the list of states, so the
            // destination indices already resolved stay right.
            layer.states[i].transitions.push_back(std::move(t));
        }
    }
    if (j.contains("anyState")) {
        const Json& ts = j["anyState"];
        std::string tw = cj::at(where, "anyState");
        if (!ts.is_array()) return cj::fail(error, tw, "a list of transitions");
        for (size_t k = 0; k < ts.size(); ++k) {
            AnimatorTransition t;
            if (!readTransition(ts[k], cj::at(tw, k), c, layer, true, t, error)) return false;
            layer.anyStateTransitions.push_back(std::move(t));
        }
    }
    // The first state is the default unless the key names another.
    std::string def = layer.states.front().name;
    if (!cj::string(j, where, "defaultState", def, error)) return false;
    // The member starts at 0, which is a real state. It is reset so that an unknown name can be
    // told apart from the first state.
    layer.defaultState = -1;
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == def) layer.defaultState = static_cast<int>(i);
    if (layer.defaultState < 0)
        return cj::fail(error, cj::at(where, "defaultState"),
                        "a state of layer '" + layer.name + "', not '" + def + "'");
    return true;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& j, std::string name,
                                                                 std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    if (!cj::onlyKeys(j, "", {"parameters", "layers"}, error)) return nullptr;
    if (j.contains("parameters")) {
        const Json& ps = j["parameters"];
        if (!ps.is_array()) {
            cj::fail(error, "/parameters", "a list of parameters");
            return nullptr;
        }
        // Duplicates are judged by hash and not by name, so two different names with the same hash
        // are refused as well. Lookups by hash could not tell them apart.
        for (size_t i = 0; i < ps.size(); ++i) {
            AnimatorParameter p;
            std::string w = cj::at("/parameters", i);
            if (!readParameter(ps[i], w, p, error)) return nullptr;
            for (auto& other : c->parameters)
                if (other.nameHash == p.nameHash) {
                    cj::fail(error, w + "/name",
                             "a parameter name not used before, not '" + p.name + "'");
                    return nullptr;
                }
            c->parameters.push_back(std::move(p));
        }
        // Needed before the layers are read, because conditions and speed parameters are resolved
        // through parameterIndex. Without a "parameters" key the table is still empty at that
        // point and such lookups give -1.
        c->rebuildParameterSlots();
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        cj::fail(error, "/layers", "a list of at least one layer");
        return nullptr;
    }
    const Json& ls = j["layers"];
    for (size_t i = 0; i < ls.size(); ++i) {
        AnimatorLayer layer;
        // This path is the prefix for errors inside the layer, which grow into paths such as
        // /layers/0/states/1/transitions/0/to.
        std::string w = "/layers/" + std::to_string(i);
        if (!readLayer(ls[i], w, *c, layer, error)) return nullptr;
        // Checked before the layer is added, or it would find itself. A mistake inside a layer
        // with a repeated name is reported ahead of the repeated name.
        if (c->layerIndex(layer.name) >= 0) {
            cj::fail(error, w + "/name", "a layer name not used before, not '" + layer.name + "'");
            return nullptr;
        }
        c->layers.push_back(std::move(layer));
    }
    c->rebuildIndex();
    return c;
}

// Builds both indexes from scratch, so entries for removed or renamed items disappear.
// stateByHash_ gets one map per layer, at the same position as the layer.
void AnimatorController::rebuildIndex() {
    rebuildParameterSlots();
    stateByHash_.assign(layers.size(), {});
    for (size_t l = 0; l < layers.size(); ++l)
        for (size_t s = 0; s < layers[l].states.size(); ++s) {
            // The short name uses emplace and yields to an entry already there, while the full
            // path below overwrites. If a short name and a full path share a hash, the full path
            // wins whatever the order of the states.
            stateByHash_[l].emplace(layers[l].states[s].nameHash, static_cast<int>(s));
            stateByHash_[l][layers[l].states[s].fullPathHash] = static_cast<int>(s);
        }
}

void AnimatorController::rebuildParameterSlots() {
    // The size is a power of two and at least twice the number of parameters: 4 parameters fit in
    // 8 slots, 5 need 16. At least half the slots therefore stay empty, which is what ends the
    // probing here and in parameterIndex.
    std::size_t size = 8;
    while (size < 2 * parameters.size()) size *= 2;
    parameterSlots_.assign(size, {0, -1});
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const int hash = parameters[i].nameHash;
        // The mask keeps the low bits of the hash as the first slot to try. With 16 slots a hash
        // of 37 starts at slot 5, moves to 6 if another hash is there, and wraps from 15 to 0.
        std::size_t at = static_cast<std::uint32_t>(hash) & mask;
        // A later parameter of the same hash takes the slot, as the last one named wins.
        while (parameterSlots_[at].second >= 0 && parameterSlots_[at].first != hash)
            at = (at + 1) & mask;
        parameterSlots_[at] = {hash, static_cast<int>(i)};
    }
}

int AnimatorController::parameterIndex(int nameHash) const {
    // Before the first rebuild there is no table, and size() - 1 would wrap around to a huge mask.
    if (parameterSlots_.empty()) return -1;
    const std::size_t mask = parameterSlots_.size() - 1;
    // Must start and step exactly as rebuildParameterSlots does. The loop has no end condition of
    // its own and relies on meeting either the hash or an empty slot.
    for (std::size_t at = static_cast<std::uint32_t>(nameHash) & mask;; at = (at + 1) & mask) {
        const std::pair<int, int>& s = parameterSlots_[at];
        // An empty slot proves the hash is absent, since inserting it would have stopped here.
        // This holds because single entries are not removed; the table is rebuilt as a whole.
        if (s.second < 0) return -1;
        if (s.first == nameHash) return s.second;
    }
}

int AnimatorController::stateIndex(int layer, int hash) const {
    // The bound is the size of the index and not of layers, so a layer added in code gives -1
    // until rebuildIndex has run.
    if (layer < 0 || static_cast<size_t>(layer) >= stateByHash_.size()) return -1;
    auto& m = stateByHash_[static_cast<size_t>(layer)];
    auto it = m.find(hash);
    return it == m.end() ? -1 : it->second;
}

// Searches the layers directly, without an index, which lets fromJson call it while the list is
// still growing. The first exact match wins.
int AnimatorController::layerIndex(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// Reading the file and checking its content share one error string, so the caller gets null for a
// failure of either step.
std::shared_ptr<AnimatorController> ResourceTraits<AnimatorController>::read(
    const std::filesystem::path& file, std::string name, std::string& error) {
    auto parsed = readJsonFile(file, error);
    if (!parsed) return nullptr;
    Json& j = *parsed;
    return AnimatorController::fromJson(j, std::move(name), error);
}

}  // namespace wf
