#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/animation/Figure.h"
#include "platform/animation/FigureModel.h"
#include "platform/window/Viewport.h"
#include "window/WindowFixture.h"

namespace wf::test {
namespace {

using DrawTest = WindowFixture;

TEST_F(DrawTest, BoxesAppearWhereTheCameraSeesThemAndInactiveOnesDoNot) {
    // Each camera sees a red box up and to the right of the centre; the point mirrored through
    // the centre is where an inactive green box sits, and must show the sky.
    struct Case {
        const char* what;
        Vec3 cameraAt, cameraEuler;
        bool orthographic;
        Vec3 red, green;
        int x, y;  // where the red box's centre lands, worked out by hand
    };
    const Case cases[] = {
        // 60 degrees high, 16:9, 10 units away: x = 640 (1 + 3 * 1.732 / 1.778 / 10) ...
        {"perspective from the side",
         {0, 0, -10},
         {0, 0, 0},
         false,
         {3, 2, 0},
         {-3, -2, 0},
         827,
         235},
        // 5 units half height from above, screen up is world +z.
        {"orthographic from above", {0, 10, 0}, {90, 0, 0}, true, {3, 0, 2}, {-3, 0, -2}, 856, 216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto* o : scene().rootObjects()) scene().destroyImmediately(*o);
        camera(c.cameraAt, c.cameraEuler, c.orthographic);
        box("Red", c.red, Color::red());
        box("Hidden", c.green, Color::green()).setActive(false);
        // An active child of an inactive parent is not drawn either.
        GameObject& off = scene().createObject("Off");
        off.setActive(false);
        box("Child", c.green, Color::green(), &off.transform());
        draw();
        EXPECT_TRUE(looksLike(at(c.x, c.y), Color::red())) << std::hex << at(c.x, c.y);
        EXPECT_TRUE(looksLike(at(1280 - c.x, 720 - c.y), kSky))
            << std::hex << at(1280 - c.x, 720 - c.y);
        EXPECT_TRUE(looksLike(at(640, 360), kSky));
    }
}

// At High a figure and what it wears are outlined as one: a line round the hat where it meets
// the sky, none where it meets the figure (their fronts are flush, so no crease either).
TEST_F(DrawTest, HighOutlinesAFigureWithWhatItWears) {
    camera({0, 0, -10}, {0, 0, 0});
    std::string error;
    auto model = FigureModel::parse(
        Json::parse(R"({"parts": [{"name": "body", "shape": "box", "size": [2, 2, 2],
                                    "paint": [1, 0, 0]}]})"),
        "Block", error);
    ASSERT_TRUE(model) << error;
    GameObject& cat = scene().createObject("Cat");
    cat.addComponent<Figure>()->model = model;
    box("Hat", {0, 1.5f, -0.5f}, Color::green(), &cat.transform())
        .transform()
        .setLocalScale({0.5f, 0.5f, 0.5f});
    auto dark = [&](int x, int y) {
        return std::max({red(at(x, y)), green(at(x, y)), blue(at(x, y))}) < 70;
    };
    // From inside the hat outwards (step dx, dy): the first pixel that is no longer the hat.
    auto past = [&](int x, int y, int dx, int dy) {
        while (looksLike(at(x, y), Color::green())) x += dx, y += dy;
        return std::pair{x, y};
    };
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        QualitySettings::setLevel(level);
        draw();
        auto [ux, uy] = past(640, 260, 0, -1);
        auto [lx, ly] = past(640, 260, -1, 0);
        EXPECT_EQ(dark(ux, uy), level == 4) << "above the hat";
        EXPECT_EQ(dark(lx, ly), level == 4) << "beside the hat";
        // Down from the hat the next thing is the figure, with no line between.
        auto [dx, dy] = past(640, 260, 0, 1);
        EXPECT_TRUE(looksLike(at(dx, dy), Color::red())) << std::hex << at(dx, dy);
    }
    QualitySettings::setLevel(3);
}

TEST_F(DrawTest, NearerShapesHideFartherOnesWhateverTheirOrder) {
    camera({0, 0, -10}, {0, 0, 0});
    // The far blue box is created after the near red one, so drawing order alone would be wrong.
    box("Near", {0, 0, 0}, Color::red());
    box("Far", {0, 0, 3}, {0, 0, 1, 1}).transform().setLocalScale({3, 3, 1});
    draw();
    EXPECT_TRUE(looksLike(at(640, 360), Color::red()));
    EXPECT_TRUE(looksLike(at(640 + 110, 360), {0, 0, 1, 1}));  // beside the red box
}

// A board whose material's texture names a picture (read from the resources of the board's
// engine): its left half red, a green disc on the right, a blue mark over the red, the rest of
// the face the board's own grey. Read from the front and from behind, the picture is the right
// way round (red on the viewer's left).
TEST_F(DrawTest, AMaterialsPictureIsPaintedOnTheBoardsFaces) {
    auto dir = std::filesystem::temp_directory_path() / "wf_board_test";
    std::filesystem::create_directories(dir / "Resources" / "Boards");
    std::ofstream(dir / "Resources" / "Boards" / "Test.picture.json") << R"({"marks": [
        {"at": [0.25, 0.5], "size": [0.5, 1], "color": [1, 0, 0]},
        {"shape": "disc", "at": [0.75, 0.5], "size": [0.3, 0.6], "color": [0, 1, 0]},
        {"at": [0.25, 0.9], "size": [0.1, 0.1], "color": [0, 0, 1]}]})";
    struct Case {
        const char* side;
        Vec3 cameraAt, cameraEuler;
    };
    for (const Case& c :
         {Case{"front", {0, 0, -10}, {0, 0, 0}}, Case{"back", {0, 0, 10}, {0, 180, 0}}}) {
        SCOPED_TRACE(c.side);
        Engine boards(Engine::Config{dir});
        GameObject& cam = boards.scene().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition(c.cameraAt);
        cam.transform().setEulerAngles(c.cameraEuler);
        cam.addComponent<Camera>()->clearColor = kSky;
        auto* board = boards.scene().createObject("Board").addComponent<Shape>();
        board->size = {8, 4, 0.2f};
        board->material = std::make_shared<Material>();
        board->material->color = {0.5f, 0.5f, 0.5f, 1};
        board->material->texture = "Boards/Test";
        renderer->render(SceneRenderer::scenesOf(boards));
        pixels = window->readPixels(width, height);
        // About 63 pixels a unit at that distance: u = 0.25 lands 126 pixels left of the centre.
        EXPECT_TRUE(looksLike(at(640 - 126, 360), Color::red())) << std::hex << at(514, 360);
        EXPECT_TRUE(looksLike(at(640 + 126, 360), Color::green())) << std::hex << at(766, 360);
        EXPECT_TRUE(looksLike(at(640 + 225, 360), {0.5f, 0.5f, 0.5f, 1})) << "the board itself";
        EXPECT_TRUE(looksLike(at(640 - 126, 360 - 100), {0, 0, 1, 1})) << "over the red half";
        EXPECT_TRUE(looksLike(at(640, 360 - 180), kSky)) << "nothing painted past the board";
    }
    std::filesystem::remove_all(dir);
}

TEST_F(DrawTest, FloatingLabelIsWrittenAboveItsShape) {
    camera({0, 0, -10}, {0, 0, 0});
    auto* shape = box("Cat", {0, 0, 0}, Color::red()).getComponent<Shape>();
    shape->label = "TOM";
    shape->labelOffset = {0, 2.5f, 0};
    shape->labelSize = 1;
    shape->labelColor = {1, 1, 0, 1};
    draw();
    // 2.5 units up at 10 units away is about 156 pixels above the centre.
    int yellow = 0;
    for (int y = 170; y < 240; ++y)
        for (int x = 590; x < 690; ++x)
            if (red(at(x, y)) > 200 && green(at(x, y)) > 200 && blue(at(x, y)) < 80) ++yellow;
    EXPECT_GT(yellow, 50);
}

TEST_F(DrawTest, ButtonShowsItsLabelInsideItsRectangle) {
    GameObject& ui = canvas();
    element("Panel", ui, {440, 240, 400, 200}).addComponent<Image>()->color = Color::white();
    GameObject& play = button("Play", ui, {540, 300, 200, 80}, nullptr);
    play.getComponent<Image>()->color = {0.8f, 0.8f, 0.8f, 1};
    GameObject& label = element("Label", play, {0, 0, 200, 80});
    auto* text = label.addComponent<Text>();
    text->text = "PLAY";
    text->fontSize = 40;
    text->color = Color::black();
    text->alignment = TextAlignment::MiddleCenter;
    draw();

    // Over the panel around the button (canvas 460..820 x 260..420) only the label is dark.
    int inside = 0, outside = 0;
    for (int y = 720 - 420; y < 720 - 260; ++y)
        for (int x = 460; x < 820; ++x) {
            bool dark = std::max({red(at(x, y)), green(at(x, y)), blue(at(x, y))}) < 90;
            bool inRect = x >= 540 && x < 740 && y >= 720 - 380 && y < 720 - 300;
            (inRect ? inside : outside) += dark;
        }
    EXPECT_GT(inside, 300) << "the label's letters";
    EXPECT_EQ(outside, 0);
    // Its corner shows the button's own grey over the white panel.
    EXPECT_NEAR(red(atCanvas(545, 375)), 204, 2);

    // An unusable button shows its disabled look: darker, and half see-through over the panel.
    play.getComponent<Button>()->setInteractable(false);
    draw();
    EXPECT_NEAR(red(atCanvas(545, 375)), 255 * (0.5f + 0.5f * 0.8f * 0.78f), 3);
}

TEST_F(DrawTest, FilledImagesShowTheirFractionFromTheirOrigin) {
    // A 400x200 green image over the empty world; a point in each quarter of it tells which part
    // is drawn: top left, top right, bottom left, bottom right.
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        float fill;
        bool tl, tr, bl, br;
    };
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, 0.5f, true, false, true, false},
        {"horizontal from the right", FillMethod::Horizontal, 1, 0.5f, false, true, false, true},
        {"vertical from the bottom", FillMethod::Vertical, 0, 0.5f, false, false, true, true},
        {"vertical from the top", FillMethod::Vertical, 1, 0.5f, true, true, false, false},
        {"radial half, clockwise from the top", FillMethod::Radial, 0, 0.5f, false, true, false,
         true},
        {"radial quarter", FillMethod::Radial, 0, 0.25f, false, true, false, false},
        {"radial three quarters", FillMethod::Radial, 0, 0.75f, false, true, true, true},
        {"full", FillMethod::Horizontal, 0, 1.0f, true, true, true, true},
        {"empty", FillMethod::Horizontal, 0, 0.0f, false, false, false, false},
    };
    GameObject& ui = canvas();
    auto* image = element("Bar", ui, {440, 260, 400, 200}).addComponent<Image>();
    image->color = Color::green();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->setFillAmount(c.fill);
        draw();
        EXPECT_EQ(looksLike(atCanvas(540, 410), Color::green()), c.tl) << "top left";
        EXPECT_EQ(looksLike(atCanvas(740, 410), Color::green()), c.tr) << "top right";
        EXPECT_EQ(looksLike(atCanvas(540, 310), Color::green()), c.bl) << "bottom left";
        EXPECT_EQ(looksLike(atCanvas(740, 310), Color::green()), c.br) << "bottom right";
    }
}

TEST(Viewport, KeepsSixteenByNineCentredWithBars) {
    struct Case {
        int w, h;
        Viewport expected;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {1280, 1024, {0, 152, 1280, 720}},  // bars above and below
        {1920, 720, {320, 0, 1280, 720}},   // bars at the sides
        {0, 720, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Viewport v = Viewport::fit(c.w, c.h);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
    }
}

}  // namespace
}  // namespace wf::test
