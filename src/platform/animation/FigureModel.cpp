/*
 * Turns the JSON of a figure into a checked model and works out the joint angles of its poses at a
 * given time. Parsing reads the parts first, then the anchors and poses, because those name parts
 * and are stored by part index. The first fault ends it with a null result and an error that gives
 * the path inside the JSON. Sampling finds the two keys around a time and eases between them, and
 * two such samples can then be blended. Keys and samples line up with the parts list, one set of
 * angles per part.
 */
#include "platform/animation/FigureModel.h"

#include <algorithm>
#include <cmath>

#include "platform/reflection/JsonFile.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {

// An absent key counts as success and leaves `out` as it was, so the default of the caller stands:
// a part without "size" keeps 1, 1, 1. A key that is there must hold exactly three numbers.
bool readVec(const Json& j, const char* key, Vec3& out, std::string& error, const std::string& at) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        error = at + "/" + key + ": expected [x, y, z]";
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

// Eases in and out between 0 and 1: 0.5 stays 0.5, while 0.25 becomes 0.0625 * 2.5 = 0.15625. The
// slope is zero at both ends, so a joint slows to a stop at a key instead of turning sharply.
float smooth(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

// Compares names exactly and gives -1 for an unknown one. While a file is being parsed it finds
// only the parts added so far, and the check on parents relies on that.
int FigureModel::partIndex(std::string_view n) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == n) return static_cast<int>(i);
    return -1;
}

const FigureModel::Pose* FigureModel::pose(std::string_view n) const {
    auto it = poses.find(n);
    return it == poses.end() ? nullptr : &it->second;
}

// The shorter sample is padded with zero angles, so samples of different lengths can be mixed.
// Angles are blended as plain numbers, not along the shortest turn: halfway from 350 to 10 is 180,
// not 0.
FigureModel::Sample FigureModel::Sample::blend(const Sample& a, const Sample& b, float w) {
    Sample out;
    out.lift = Vec3::lerp(a.lift, b.lift, w);
    out.angles.resize(std::max(a.angles.size(), b.angles.size()));
    for (size_t i = 0; i < out.angles.size(); ++i) {
        Vec3 x = i < a.angles.size() ? a.angles[i] : Vec3{};
        Vec3 y = i < b.angles.size() ? b.angles[i] : Vec3{};
        out.angles[i] = Vec3::lerp(x, y, w);
    }
    return out;
}

FigureModel::Sample FigureModel::sample(const Pose* p, float t) const {
    Sample s;
    // Filled even when there is no pose, so the result can be indexed by part in every case.
    s.angles.assign(parts.size(), Vec3{});
    if (!p || p->keys.empty()) return s;
    const auto& keys = p->keys;
    if (p->loop) {
        // Leaves the fraction, for negative times too: 1.25 becomes 0.25 and -0.25 becomes 0.75.
        t -= std::floor(t);
    } else {
        t = std::clamp(t, 0.0f, 1.0f);
    }
    // The keys either side of t; a loop runs from its last key back round to its first.
    size_t next = 0;
    while (next < keys.size() && keys[next].t <= t) ++next;
    const Key* a;
    const Key* b;
    float span, into;
    // `next` is the first key later than t. Take a loop with keys at 0.2 and 0.8: t = 0.1 comes
    // before both, so the span is 0.2 + 1 - 0.8 = 0.4 and t is 0.1 + 1 - 0.8 = 0.3 into it, a
    // weight of 0.75 before easing.
    if (next == 0) {
        a = p->loop ? &keys.back() : &keys.front();
        b = &keys.front();
        span = p->loop ? keys.front().t + 1 - keys.back().t : 0;
        into = p->loop ? t + 1 - keys.back().t : 0;
    } else if (next == keys.size()) {
        // In the same loop t = 0.9 is 0.1 into that span of 0.4. Without a loop both ends are the
        // last key, which holds the pose there.
        a = &keys.back();
        b = p->loop ? &keys.front() : &keys.back();
        span = p->loop ? keys.front().t + 1 - keys.back().t : 0;
        into = t - keys.back().t;
    } else {
        // Where several keys share a time, the search has stepped past all of them, so the last of
        // them starts the stretch.
        a = &keys[next - 1];
        b = &keys[next];
        span = b->t - a->t;
        into = t - a->t;
    }
    // The span is zero where a pose is held at one of its ends; weight 0 then takes the first key
    // of the pair and avoids a division by zero.
    float w = span > 1e-6f ? smooth(std::clamp(into / span, 0.0f, 1.0f)) : 0.0f;
    s.lift = Vec3::lerp(a->lift, b->lift, w);
    // Needs one angle per part in both keys; `parse` sees to that by sizing each list before it
    // reads the joints.
    for (size_t i = 0; i < parts.size(); ++i)
        s.angles[i] = Vec3::lerp(a->angles[i], b->angles[i], w);
    return s;
}

std::shared_ptr<FigureModel> FigureModel::parse(const Json& j, std::string name,
                                                std::string& error) {
    auto m = std::make_shared<FigureModel>();
    m->name = std::move(name);
    if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array()) {
        error = "/parts: expected a list of parts";
        return nullptr;
    }
    // Paint::Fixed has no name here, as it is chosen by giving a colour instead.
    static const std::map<std::string, Paint, std::less<>> kPaints{
        {"fur", Paint::Fur},     {"accent", Paint::Accent}, {"eyes", Paint::Eyes},
        {"light", Paint::Light}, {"dark", Paint::Dark},     {"nose", Paint::Nose}};
    for (size_t i = 0; i < j["parts"].size(); ++i) {
        const Json& pj = j["parts"][i];
        std::string at = "/parts/" + std::to_string(i);
        Part p;
        if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string()) {
            error = at + "/name: expected the part's name";
            return nullptr;
        }
        p.name = pj["name"].get<std::string>();
        // Parents, anchors and pose joints refer to parts by name, so a name may stand for one
        // part only.
        if (m->partIndex(p.name) >= 0) {
            error = at + "/name: a second part named " + p.name;
            return nullptr;
        }
        // The part being read is not in the list yet, so naming itself or a later part gives -1
        // and fails. A stored parent index is therefore smaller than the part's own, which rules
        // out cycles and lets one forward pass reach parents before their children. Without this
        // key the part is a root.
        if (pj.contains("parent")) {
            p.parent =
                pj["parent"].is_string() ? m->partIndex(pj["parent"].get<std::string>()) : -1;
            if (p.parent < 0) {
                error = at + "/parent: expected the name of a part listed before it";
                return nullptr;
            }
        }
        if (!readVec(pj, "joint", p.joint, error, at) ||
            !readVec(pj, "offset", p.offset, error, at) ||
            !readVec(pj, "rotation", p.rotation, error, at) ||
            !readVec(pj, "rest", p.rest, error, at) || !readVec(pj, "size", p.size, error, at))
            return nullptr;
        if (pj.contains("shape")) {
            const auto& names = EnumNames<ShapeKind>::kNames;
            auto it = pj["shape"].is_string()
                          ? std::find(names.begin(), names.end(), pj["shape"].get<std::string>())
                          : names.end();
            if (it == names.end()) {
                error = at + "/shape: expected box, capsule, sphere, cylinder or plane";
                return nullptr;
            }
            // The position in the name table becomes the enum value, so the names must stand in
            // the same order as the values of ShapeKind.
            p.shape = static_cast<ShapeKind>(it - names.begin());
        }
        if (pj.contains("paint")) {
            const Json& paint = pj["paint"];
            // An array is a colour of its own, stored as given with an alpha of 1; a string has to
            // be one of the names in the table.
            if (paint.is_array()) {
                Vec3 c;
                if (!readVec(pj, "paint", c, error, at)) return nullptr;
                p.paint = Paint::Fixed;
                p.color = {c.x, c.y, c.z, 1};
            } else if (auto it = paint.is_string() ? kPaints.find(paint.get<std::string>())
                                                   : kPaints.end();
                       it != kPaints.end()) {
                p.paint = it->second;
            } else {
                error = at + "/paint: expected fur, accent, eyes, light, dark, nose or [r, g, b]";
                return nullptr;
            }
        }
        if (pj.contains("only")) {
            if (!pj["only"].is_string()) {
                error = at + "/only: expected a pattern name";
                return nullptr;
            }
            p.only = pj["only"].get<std::string>();
        }
        m->parts.push_back(std::move(p));
    }
    if (m->parts.empty()) {
        error = "/parts: a figure needs at least one part";
        return nullptr;
    }
    // Anchors and poses may both be left out, which leaves their maps empty. A section that is
    // present must be an object.
    if (j.contains("anchors")) {
        if (!j["anchors"].is_object()) {
            error = "/anchors: expected an object of anchors by name";
            return nullptr;
        }
        for (auto& [key, aj] : j["anchors"].items()) {
            std::string at = "/anchors/" + key;
            Anchor a;
            // A missing, wrongly typed or unknown part all come out as -1, so the one test below
            // covers them. It also stops an entry that is no object before its vectors are read.
            a.part = aj.is_object() && aj.contains("part") && aj["part"].is_string()
                         ? m->partIndex(aj["part"].get<std::string>())
                         : -1;
            if (a.part < 0) {
                error = at + "/part: expected the name of a part";
                return nullptr;
            }
            if (!readVec(aj, "offset", a.offset, error, at) ||
                !readVec(aj, "rotation", a.rotation, error, at))
                return nullptr;
            m->anchors[key] = a;
        }
    }
    if (j.contains("poses")) {
        if (!j["poses"].is_object()) {
            error = "/poses: expected an object of poses by name";
            return nullptr;
        }
        for (auto& [key, pj] : j["poses"].items()) {
            std::string at = "/poses/" + key;
            Pose pose;
            // Asking a value of something that is not an object would throw, so the type is tested
            // first; such a pose is then refused by the next check.
            pose.loop = pj.is_object() && pj.value("loop", false);
            if (!pj.is_object() || !pj.contains("keys") || !pj["keys"].is_array() ||
                pj["keys"].empty()) {
                error = at + "/keys: expected a list of keys";
                return nullptr;
            }
            for (size_t k = 0; k < pj["keys"].size(); ++k) {
                const Json& kj = pj["keys"][k];
                std::string kat = at + "/keys/" + std::to_string(k);
                Key key;
                // A part the key does not mention stays at zero, which is its rest turn. Nothing
                // carries over from the key before, so an angle that should be held has to be
                // repeated.
                key.angles.assign(m->parts.size(), Vec3{});
                if (!kj.is_object() || !kj.contains("t") || !kj["t"].is_number()) {
                    error = kat + "/t: expected a time from 0 to 1";
                    return nullptr;
                }
                key.t = kj["t"].get<float>();
                // Equal times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1, the
                // first of the pair ends one stretch and the second begins the next. `sample`
                // relies on this order in its search.
                if (key.t < 0 || key.t > 1 || (!pose.keys.empty() && key.t < pose.keys.back().t)) {
                    error = kat + "/t: expected a time from 0 to 1, not before the key above";
                    return nullptr;
                }
                if (!readVec(kj, "lift", key.lift, error, kat)) return nullptr;
                if (kj.contains("joints")) {
                    for (auto& [part, v] : kj["joints"].items()) {
                        int index = m->partIndex(part);
                        if (index < 0) {
                            error = kat + "/joints/" + part + ": no such part";
                            return nullptr;
                        }
                        if (!readVec(kj["joints"], part.c_str(),
                                     key.angles[static_cast<size_t>(index)], error,
                                     kat + "/joints"))
                            return nullptr;
                    }
                }
                pose.keys.push_back(std::move(key));
            }
            m->poses[key] = std::move(pose);
        }
    }
    return m;
}

// Reading and parsing are given the same `error`, and a null from either step is passed on to the
// caller.
std::shared_ptr<FigureModel> ResourceTraits<FigureModel>::read(const std::filesystem::path& file,
                                                               std::string name,
                                                               std::string& error) {
    auto j = readJsonFile(file, error);
    if (!j) return nullptr;
    return FigureModel::parse(*j, std::move(name), error);
}

}  // namespace wf
