#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/reflection/JsonFile.h"

// Small strict readers for the animation data files. Every failure names the JSON path and what
// was expected there, so a typo in a controller is found when it loads, not when a state sticks.
namespace wf::controllerjson {

inline std::string at(const std::string& where, std::string_view key) {
    return where + "/" + std::string(key);
}
inline std::string at(const std::string& where, size_t index) {
    return where + "/" + std::to_string(index);
}

inline bool fail(std::string& error, const std::string& where, std::string_view expected) {
    error = (where.empty() ? std::string("/") : where) + ": " + std::string(expected);
    return false;
}

// Rejects keys outside `allowed` (a misspelt key would otherwise be silently ignored).
inline bool onlyKeys(const Json& j, const std::string& where,
                     std::initializer_list<std::string_view> allowed, std::string& error) {
    if (!j.is_object()) return fail(error, where, "an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || it.key() == a;
        if (known) continue;
        std::string list;
        for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        return fail(error, at(where, it.key()), "one of the keys " + list);
    }
    return true;
}

inline bool number(const Json& j, const std::string& where, std::string_view key, float& out,
                   std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[std::string(key)];
    if (!v.is_number()) return fail(error, at(where, key), "a number");
    out = v.get<float>();
    return true;
}

inline bool boolean(const Json& j, const std::string& where, std::string_view key, bool& out,
                    std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[std::string(key)];
    if (!v.is_boolean()) return fail(error, at(where, key), "true or false");
    out = v.get<bool>();
    return true;
}

inline bool string(const Json& j, const std::string& where, std::string_view key, std::string& out,
                   std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[std::string(key)];
    if (!v.is_string()) return fail(error, at(where, key), "a string");
    out = v.get<std::string>();
    return true;
}

}  // namespace wf::controllerjson
