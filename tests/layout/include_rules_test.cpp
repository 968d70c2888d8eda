#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Every #include in src/ and apps/ against the library table of the build (the wf_library lines):
// a file may include headers of its own library and of the libraries its library reaches
// through its dependencies; an app may include every library of src/. Nobody includes an app.

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::vector<std::string> dirs;  // relative to the repository, e.g. "src/platform/base"
    std::vector<std::string> deps;
};

std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

std::map<std::string, Layer> readLayers() {
    std::map<std::string, Layer> layers;
    std::ifstream in(WF_LAYERS_FILE);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        auto a = line.find('|');
        auto b = line.find('|', a + 1);
        Layer& l = layers[line.substr(0, a)];
        l.dirs = splitList(line.substr(a + 1, b - a - 1));
        l.deps = splitList(line.substr(b + 1));
    }
    return layers;
}

class IncludeRules : public ::testing::Test {
protected:
    void SetUp() override {
        layers = readLayers();
        ASSERT_FALSE(layers.empty()) << "no library table at " << WF_LAYERS_FILE;
        for (auto& [name, layer] : layers)
            for (auto& dir : layer.dirs) libraryOf[dir] = name;
    }

    // Every library `name` may use, itself included; false on a cycle.
    bool reach(const std::string& name, std::set<std::string>& seen,
               std::vector<std::string>& path) {
        if (std::find(path.begin(), path.end(), name) != path.end()) {
            path.push_back(name);
            return false;
        }
        if (!seen.insert(name).second) return true;
        path.push_back(name);
        auto it = layers.find(name);
        if (it != layers.end())
            for (auto& dep : it->second.deps)
                if (!reach(dep, seen, path)) return false;
        path.pop_back();
        return true;
    }

    std::map<std::string, Layer> layers;
    std::map<std::string, std::string> libraryOf;  // folder -> library
};

TEST_F(IncludeRules, LibrariesDependOneWay) {
    for (auto& [name, layer] : layers) {
        std::set<std::string> seen;
        std::vector<std::string> path;
        if (!reach(name, seen, path)) {
            std::string cycle;
            for (auto& p : path) cycle += p + " ";
            ADD_FAILURE() << "dependency cycle: " << cycle;
        }
        for (auto& dep : layer.deps)
            EXPECT_TRUE(layers.count(dep)) << name << " uses unknown " << dep;
    }
}

TEST_F(IncludeRules, EveryIncludeIsAllowedByTheLibraryTable) {
    const fs::path root = WF_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> faults;
    int files = 0;
    for (const char* top : {"src", "apps"}) {
        for (auto& entry : fs::recursive_directory_iterator(root / top)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            std::string file = fs::relative(entry.path(), root).generic_string();
            std::string folder = fs::path(file).parent_path().generic_string();
            bool isApp = file.rfind("apps/", 0) == 0;
            auto own = libraryOf.find(folder);
            if (!isApp && own == libraryOf.end()) {
                faults.push_back(file + ": its folder belongs to no wf_library");
                continue;
            }
            std::set<std::string> allowed;
            if (own != libraryOf.end()) {
                std::vector<std::string> path;
                reach(own->second, allowed, path);
            }
            std::ifstream in(entry.path());
            int lineNo = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNo;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                std::string target = m[1];
                // Quoted includes are written from src/ (apps' own from apps/), or name a file
                // beside the includer; anything else is an outside library's header.
                std::string targetFile;
                for (fs::path base : {root / "src", root / "apps", entry.path().parent_path()})
                    if (fs::exists(base / target)) {
                        targetFile = fs::relative(base / target, root).generic_string();
                        break;
                    }
                if (targetFile.empty()) continue;
                std::string targetFolder = fs::path(targetFile).parent_path().generic_string();
                if (targetFolder == folder) continue;
                std::string where = file + ":" + std::to_string(lineNo) + ": " + target;
                // An app's headers are for its own files and for app libraries that list it in
                // their DEPS (a second executable built on the first one's commands).
                if (targetFile.rfind("apps/", 0) == 0) {
                    if (!isApp || own == libraryOf.end() || libraryOf.count(targetFolder) == 0 ||
                        (libraryOf[targetFolder] != own->second &&
                         !allowed.count(libraryOf[targetFolder])))
                        faults.push_back(where + " (only an app's own files include it)");
                    continue;
                }
                auto lib = libraryOf.find(targetFolder);
                if (lib == libraryOf.end()) {
                    faults.push_back(where + " (folder in no library)");
                    continue;
                }
                if (isApp && own == libraryOf.end()) continue;  // an app outside the table
                if (!allowed.count(lib->second))
                    faults.push_back(where + " (" + own->second + " may not use " + lib->second +
                                     "; add it to the library's DEPS only if that keeps the "
                                     "dependencies one-way)");
            }
        }
    }
    EXPECT_GT(files, 0);
    std::string all;
    for (auto& f : faults) all += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " include(s) break the layers:\n" << all;
}

// A component's header is included by every user of the component: it names the reflection
// types through Describe.h, and neither it nor anything it includes brings in the JSON library or
// the type registry (a change there would otherwise rebuild every user of every component).
TEST(ComponentHeaders, LeaveTheJsonLibraryAndTheRegistryToTheirSources) {
    const fs::path src = fs::path(WF_SOURCE_DIR) / "src";
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    const std::regex describes(R"(static void describe\()");
    // Each header's direct includes, written from src/ ("platform/ui/Text.h") or as a library's
    // own name ("nlohmann/json.hpp").
    std::map<std::string, std::vector<std::string>> includes;
    std::vector<std::string> components;
    for (auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        std::string name = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        bool component = false;
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, include)) includes[name].push_back(m[1]);
            component = component || std::regex_search(line, describes);
        }
        // The reflection folder itself speaks of describe() in its comments.
        if (component && name.rfind("platform/reflection/", 0) != 0) components.push_back(name);
    }
    ASSERT_FALSE(components.empty());
    const std::set<std::string> banned{"nlohmann/json.hpp", "platform/reflection/TypeRegistry.h"};
    std::vector<std::string> faults;
    for (auto& header : components) {
        // Breadth first, remembering who brought each file in, to print the chain.
        std::map<std::string, std::string> from{{header, ""}};
        std::vector<std::string> queue{header};
        for (size_t i = 0; i < queue.size(); ++i) {
            for (auto& next : includes[queue[i]]) {
                if (from.count(next)) continue;
                from[next] = queue[i];
                if (banned.count(next)) {
                    std::string chain = next;
                    for (std::string at = queue[i]; !at.empty(); at = from[at])
                        chain = at + " -> " + chain;
                    faults.push_back(chain);
                    continue;
                }
                if (includes.count(next)) queue.push_back(next);
            }
        }
    }
    std::string all;
    for (auto& f : faults) all += "  " + f + "\n";
    EXPECT_TRUE(faults.empty())
        << "component headers that reach the JSON library or the registry:\n"
        << all;
}

// README's map of which library may use which is the library table itself, drawn as a table:
// a change to the table that leaves the map behind fails here with the map as it should read
// (WF_UPDATE_GOLDEN=1 writes it into README.md).
TEST(LibraryMap, ReadmeShowsTheLibraryTable) {
    std::string map =
        "| Library | Folders | May use (and so all that those may use) |\n"
        "|---|---|---|\n";
    std::ifstream table(WF_LAYERS_FILE);
    for (std::string line; std::getline(table, line);) {
        if (line.empty()) continue;
        auto a = line.find('|');
        auto b = line.find('|', a + 1);
        auto cell = [](const std::vector<std::string>& items) {
            std::string out;
            for (auto& item : items) out += (out.empty() ? "`" : ", `") + item + "`";
            return out.empty() ? std::string("nothing") : out;
        };
        map += "| `" + line.substr(0, a) + "` | " + cell(splitList(line.substr(a + 1, b - a - 1))) +
               " | " + cell(splitList(line.substr(b + 1))) + " |\n";
    }
    const std::string begin = "<!-- library map: from the wf_library table -->\n";
    const std::string end = "<!-- end of library map -->";
    const fs::path readme = fs::path(WF_SOURCE_DIR) / "README.md";
    std::ifstream in(readme);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    auto from = all.find(begin);
    auto to = all.find(end);
    ASSERT_NE(from, std::string::npos) << "README.md has no line " << begin;
    ASSERT_NE(to, std::string::npos) << "README.md has no line " << end;
    ASSERT_LT(from, to);
    from += begin.size();
    if (all.compare(from, to - from, map) != 0 && std::getenv("WF_UPDATE_GOLDEN")) {
        all.replace(from, to - from, map);
        std::ofstream(readme, std::ios::binary) << all;
        return;
    }
    EXPECT_EQ(all.substr(from, to - from), map)
        << "README.md's library map is not the table of src/CMakeLists.txt and apps/";
}

}  // namespace
