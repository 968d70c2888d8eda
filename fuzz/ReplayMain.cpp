// A driver for the fuzz targets where libFuzzer is not at hand (g++ builds, the sanitizer build
// of the tests): runs every seed, then a fixed number of mutations of them drawn from a fixed
// seed, so a run is the same run every time. A crash, a sanitizer report or a trap fails it.
//   fuzz_X_replay RUNS SEED_DIR...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// One edit of the kinds a mutating fuzzer makes: flip, insert, drop, repeat a stretch, or join
// the front of one input to the back of another.
std::string mutate(const std::vector<std::string>& seeds, std::mt19937& rng) {
    std::string s = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 4);
    static const char* const kTokens[] = {"{",     "}",    "[",  "]",    ",",
                                          ":",     "\"",   "0",  "-1",   "4294967297",
                                          "1e309", "null", "\n", "\xc3", "\x00"};
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
            case 0:
                if (!s.empty())
                    s[at % s.size()] = static_cast<char>(s[at % s.size()] ^ (1u << (rng() % 8)));
                break;
            case 1: {
                const char* t = kTokens[rng() % std::size(kTokens)];
                s.insert(at, t[0] ? std::string(t) : std::string(1, '\0'));
                break;
            }
            case 2:
                s.erase(at, rng() % 16);
                break;
            case 3: {
                const std::size_t len =
                    std::min<std::size_t>(rng() % 64, s.size() - std::min(at, s.size()));
                std::string piece = s.substr(at, len);
                for (unsigned r = rng() % 8; r > 0 && s.size() < (1u << 20); --r)
                    s.insert(at, piece);
                break;
            }
            case 4: {
                const std::string& other = seeds[rng() % seeds.size()];
                s = s.substr(0, at) + other.substr(other.empty() ? 0 : rng() % other.size());
                break;
            }
            default:
                s.insert(at, 1, static_cast<char>(rng() % 256));
                break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS SEED_DIR...\n", argv[0]);
        return 2;
    }
    const long runs = std::strtol(argv[1], nullptr, 10);
    std::vector<std::string> seeds;
    for (int i = 2; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());  // the same order on every machine
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds\n");
        return 2;
    }
    for (const std::string& seed : seeds) run(seed);
    std::mt19937 rng(20261223);
    for (long r = 0; r < runs; ++r) run(mutate(seeds, rng));
    std::printf("%zu seeds and %ld mutations ran\n", seeds.size(), runs);
    return 0;
}
