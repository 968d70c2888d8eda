/*
 * Turns resource files into typed objects and maps resource paths to files under one root folder.
 * Material, Picture and Template go through readJsonFile(), which limits the size, refuses NUL
 * bytes and parses; TextAsset takes the file's content as it is. A failed read returns null and
 * sets the error, which for bad content starts with its place in the JSON, such as /marks/3/color.
 * The cache and the table from resource address to path share one mutex.
 */
#include "platform/reflection/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/reflection/Template.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {

bool readWholeFile(const std::filesystem::path& file, std::string& out) {
    // Binary mode keeps the bytes as stored, without line-ending translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A regular file of at most `limit` bytes, read whole; otherwise `error` says why not.
bool readBoundedFile(const std::filesystem::path& file, std::uintmax_t limit, std::string& out,
                     std::string& error) {
    // The error_code overloads do not throw on file system errors, so trouble comes back to the
    // caller as text in error.
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot be read";
        return false;
    }
    // Tested before opening, since opening a named pipe, for one, could block.
    if (!std::filesystem::is_regular_file(status)) {
        error = "is not a regular file";
        return false;
    }
    auto size = std::filesystem::file_size(file, ec);
    // A failed size query does not end the read: the first read then asks for zero bytes, and the
    // chunk loop below enforces the limit instead.
    if (!ec && size > limit) {
        error = "is larger than " + std::to_string(limit) + " bytes (" + std::to_string(size) + ")";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    // Read no further than the limit even if the file grows meanwhile.
    out.assign(static_cast<size_t>(std::min<std::uintmax_t>(ec ? 0 : size, limit)), '\0');
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    // Cuts the buffer to what really arrived. If the file shrank after file_size(), the leftover
    // zeros would look like NUL bytes to readJsonFile().
    out.resize(static_cast<size_t>(in.gcount()));
    char extra[4096];
    // A short last chunk makes read() fail although it delivered bytes, hence the gcount() test.
    // With 5000 bytes left, the passes get 4096 and 904, and the next one gets 0 and ends the
    // loop.
    while (in.read(extra, sizeof extra) || in.gcount() > 0) {
        // Tested before appending, so out never exceeds the limit; a file of exactly limit bytes
        // is accepted.
        if (out.size() + static_cast<size_t>(in.gcount()) > limit) {
            error = "is larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        out.append(extra, static_cast<size_t>(in.gcount()));
    }
    return true;
}

}  // namespace

std::optional<Json> readJsonFile(const std::filesystem::path& file, std::string& error,
                                 std::string* parserMessage) {
    std::string text;
    if (!readBoundedFile(file, kMaxJsonFileBytes, text, error)) return std::nullopt;
    // The parser takes a NUL byte for the end of the text and would ignore what follows it.
    if (auto nul = text.find('\0'); nul != std::string::npos) {
        error = "is not valid JSON";
        std::string where = "a NUL byte at byte " + std::to_string(nul);
        // Callers that ask for parserMessage get the position there and a fixed error text; for
        // the others the position is added to the error itself.
        if (parserMessage)
            *parserMessage = where;
        else
            error += " (" + where + ")";
        return std::nullopt;
    }
    if (parserMessage) {
        // The throwing parse is the one that says where the text broke.
        try {
            return Json::parse(text);
        } catch (const Json::parse_error& e) {
            error = "is not valid JSON";
            *parserMessage = e.what();
            return std::nullopt;
        }
    }
    // The false turns exceptions off: broken text gives a discarded value instead, which must be
    // tested before use.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "is not valid JSON";
        return std::nullopt;
    }
    return j;
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

// Both tables are emptied under one lock. paths_ is keyed by address, and an address may be used
// again once its resource is freed, so old entries could name the wrong file. A resource still
// held elsewhere has no path from here on.
void Resources::clearCache() {
    std::lock_guard lock(mutex_);
    cache_.clear();
    paths_.clear();
}

std::string Resources::pathOf(const void* resource) const {
    std::lock_guard lock(mutex_);
    auto it = paths_.find(resource);
    return it == paths_.end() ? std::string() : it->second;
}

// The extension is appended as given, so ext must bring its own dot: "cats/tom" with ".json" looks
// for cats/tom.json under the root.
std::optional<std::filesystem::path> Resources::fileFor(std::string_view path,
                                                        const char* ext) const {
    // Paths are relative and never climb out of the resources folder.
    std::filesystem::path rel(std::string(path) + ext);
    // Emptiness is tested on path, because rel would still contain the extension.
    if (path.empty() || rel.is_absolute()) return std::nullopt;
    // Compares whole path components, so "a/../b" is refused while a name like "a..b" passes.
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    auto file = root_ / rel;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    return std::nullopt;
}

// Takes what follows the last slash: "cats/tom" gives "tom", and a path without a slash is
// returned whole.
std::string Resources::nameOf(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void Resources::logError(const std::filesystem::path& file, const std::string& error) {
    Log::error("Resource " + file.string() + ": " + error);
}

// An empty file gives an asset with empty text, not an error.
std::shared_ptr<TextAsset> ResourceTraits<TextAsset>::read(const std::filesystem::path& file,
                                                           std::string name, std::string& error) {
    auto t = std::make_shared<TextAsset>();
    t->name = std::move(name);
    if (!readWholeFile(file, t->text)) {
        error = "cannot be read";
        return nullptr;
    }
    return t;
}

std::shared_ptr<Material> ResourceTraits<Material>::read(const std::filesystem::path& file,
                                                         std::string name, std::string& error) {
    auto j = readJsonFile(file, error);
    if (!j) return nullptr;
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    // The four-number form is tried before the three-number one. Passing the address of r relies
    // on the channels of Color lying one after another as floats.
    if (j->contains("color") && !readFloats((*j)["color"], &m->color.r, 4) &&
        !readFloats((*j)["color"], &m->color.r, 3)) {
        error = "/color: expected [r, g, b] or [r, g, b, a]";
        return nullptr;
    }
    if (j->contains("texture") && (*j)["texture"].is_string())
        m->texture = (*j)["texture"].get<std::string>();
    for (auto [key, slot] : {std::pair{"accent", &m->accent}, std::pair{"eyes", &m->eyes}}) {
        if (!j->contains(key)) continue;
        // Read into a local first, so the material's slot is set only from a complete colour; a
        // missing key leaves it as it was.
        Color c;
        if (!readFloats((*j)[key], &c.r, 4) && !readFloats((*j)[key], &c.r, 3)) {
            error = std::string("/") + key + ": expected [r, g, b] or [r, g, b, a]";
            return nullptr;
        }
        *slot = c;
    }
    if (j->contains("pattern")) {
        const Json& p = (*j)["pattern"];
        // An unknown pattern fails the whole load instead of falling back to the default, which is
        // kept only when the key is missing.
        if (!p.is_string() || (p != "plain" && p != "stripes" && p != "patches")) {
            error = "/pattern: expected \"plain\", \"stripes\" or \"patches\"";
            return nullptr;
        }
        m->pattern = p.get<std::string>();
    }
    return m;
}

std::shared_ptr<Picture> ResourceTraits<Picture>::read(const std::filesystem::path& file,
                                                       std::string name, std::string& error) {
    auto j = readJsonFile(file, error);
    if (!j) return nullptr;
    if (!j->is_object() || !j->contains("marks") || !(*j)["marks"].is_array()) {
        error = "/marks: expected a list of marks";
        return nullptr;
    }
    const Json& marks = (*j)["marks"];
    // Checked before the loop, so an oversized list is refused before any mark is read; exactly
    // kMaxMarks marks are allowed.
    if (marks.size() > Picture::kMaxMarks) {
        error = "/marks: more than " + std::to_string(Picture::kMaxMarks) + " marks";
        return nullptr;
    }
    auto p = std::make_shared<Picture>();
    p->name = std::move(name);
    for (size_t i = 0; i < marks.size(); ++i) {
        const Json& m = marks[i];
        // Indexes count from zero: a bad size in the second mark is reported as "/marks/1/size:
        // expected [width, height]".
        const std::string at = "/marks/" + std::to_string(i);
        if (!m.is_object()) {
            error = at + ": expected an object";
            return nullptr;
        }
        // Shape, position and size are optional and keep the defaults of Mark when absent; the
        // colour is the one required key.
        Picture::Mark mark;
        if (m.contains("shape")) {
            const Json& shape = m["shape"];
            if (!shape.is_string() || (shape != "rect" && shape != "disc")) {
                error = at + "/shape: expected \"rect\" or \"disc\"";
                return nullptr;
            }
            mark.disc = shape == "disc";
        }
        if (m.contains("at") && !readFloats(m["at"], &mark.at.x, 2)) {
            error = at + "/at: expected [u, v]";
            return nullptr;
        }
        if (m.contains("size") && !readFloats(m["size"], &mark.size.x, 2)) {
            error = at + "/size: expected [width, height]";
            return nullptr;
        }
        if (!m.contains("color") || (!readFloats(m["color"], &mark.color.r, 4) &&
                                     !readFloats(m["color"], &mark.color.r, 3))) {
            error = at + "/color: expected [r, g, b] or [r, g, b, a]";
            return nullptr;
        }
        p->marks.push_back(mark);
    }
    return p;
}

std::shared_ptr<Template> ResourceTraits<Template>::read(const std::filesystem::path& file,
                                                         std::string name, std::string& error) {
    auto j = readJsonFile(file, error);
    if (!j) return nullptr;
    // Only the presence of a root object is checked; what it contains is kept as JSON and not
    // examined here.
    if (!j->is_object() || !j->contains("object") || !(*j)["object"].is_object()) {
        error = "/object: expected the template's root object";
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->name = std::move(name);
    t->file = file.string();
    t->object = std::move((*j)["object"]);  // a copy would recurse once per level
    return t;
}

}  // namespace wf
