#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/reflection/JsonFwd.h"

namespace wf {

// The largest JSON file read (scenes, templates, controllers, clips): 64 MiB.
inline constexpr std::uintmax_t kMaxJsonFileBytes = 64u << 20;

// Reads and parses a JSON file: a regular file of at most kMaxJsonFileBytes, without NUL bytes.
// On failure `error` says "cannot be read", "is not a regular file", "is larger than ..." or
// "is not valid JSON"; `parserMessage`, when given, also gets the note on where the text broke.
std::optional<Json> readJsonFile(const std::filesystem::path& file, std::string& error,
                                 std::string* parserMessage = nullptr);

}  // namespace wf
