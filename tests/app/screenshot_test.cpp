#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/ProcessGuard.h"
#include "support/TempDir.h"
#include "whiskerfield/WindowRunner.h"

namespace wf::test {
namespace {

TEST(Screenshot, WritesTheLastFrameWithNoDisplayAtAll) {
    ProcessGuard guard;  // the game's run leaves its ad networks initialised
    // As on a server: no display and no driver chosen, so the run must find the offscreen one.
    SDL_Quit();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    struct Case {
        const char* scene;  // empty: the boot scene
        int code;
    };
    const Case cases[] = {{"", 0}, {"NoSuchScene", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TempDir dir;
        GameOptions options;
        options.scene = c.scene;
        options.dataDir = dir.path();
        ScreenshotOptions shot{dir.path() / "shot.png", 3};
        EXPECT_EQ(runScreenshot(options, shot), c.code);
        ASSERT_EQ(std::filesystem::exists(shot.file), c.code == 0);
        if (c.code != 0) continue;
        std::ifstream in(shot.file, std::ios::binary);
        std::vector<unsigned char> head(24);
        in.read(reinterpret_cast<char*>(head.data()), 24);
        auto be32 = [&](int at) {
            return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
        };
        EXPECT_EQ(be32(16), 1280);  // IHDR width and height
        EXPECT_EQ(be32(20), 720);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace wf::test
