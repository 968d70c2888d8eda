/*
 * Lays the crowd's panels over the town and handles their input. `awake` builds the panels, the
 * chart's strokes and the marker once; after that they are only refilled, moved, shown or hidden.
 * `update` turns keys and clicks into a colour mode, an inspected id and a camera move, and
 * `lateUpdate` reads these to paint the bodies and refresh the legend, charts, ring and inspector.
 * The inspected citizen is kept as an id and looked up again at each use, so no pointer to it is
 * held between frames.
 */
#include "crowd/CrowdView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/DNA.h"
#include "crowd/minds/MarkovGajo.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/GajoCitizen.h"
#include "platform/animation/Figure.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/objects/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Shape.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/CameraView.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WorldRenderer.h"

namespace {

// `overPanel` scales window pixels to this size before comparing them with the panels' rectangles,
// so it has to match the size the canvas is laid out in.
constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;
constexpr wf::Color kPanel{0.05f, 0.06f, 0.08f, 0.85f};
constexpr wf::Color kInk{1, 1, 1, 1};  // plain white: the software blit skips the tinting
constexpr wf::Color kFaint{0.7f, 0.72f, 0.75f, 1};
// The plots' inner area, canvas pixels.
constexpr float kPlotWidth = 360, kPlotHeight = 70;
// Where a body is aimed at: about its middle, above the feet the object stands on.
constexpr float kBodyMiddle = 0.9f;

std::string fixed(double v, int decimals = 2) {
    char buf[32];
    // The output is cut at 31 characters plus the terminator, so a huge value is shortened and
    // cannot overrun the buffer.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string triple(wf::Vec3 v, int decimals = 2) {
    return fixed(v.x, decimals) + " " + fixed(v.y, decimals) + " " + fixed(v.z, decimals);
}

wf::GameObject& element(wf::GameObject& parent, const std::string& name, wf::Vec2 anchor,
                        wf::Vec2 pivot, wf::Vec2 position, wf::Vec2 size) {
    wf::GameObject& o = parent.scene().createObject(name, &parent.transform());
    auto* r = o.addComponent<wf::RectTransform>();
    // With both anchors on one point the element does not stretch with its parent, and `sizeDelta`
    // is its plain size. Positions run upwards, so offsets down from a top anchor are negative.
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

wf::Image* fill(wf::GameObject& o, wf::Color color) {
    auto* image = o.addComponent<wf::Image>();
    image->color = color;
    // The panels are not targets for the UI's own clicks; `overPanel` tests their rectangles
    // instead.
    image->raycastTarget = false;
    return image;
}

wf::Text* write(wf::GameObject& o, const std::string& text, int size, wf::Color color,
                wf::TextAlignment alignment = wf::TextAlignment::UpperLeft) {
    auto* t = o.addComponent<wf::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    return t;
}

// Null when there is no "Body" child or it carries no figure; `paintCitizens` then colours plain
// shapes instead.
wf::Figure* figureOf(Crowd::GajoCitizen& g) {
    wf::Transform* body = g.transform().find("Body");
    return body ? body->gameObject().getComponent<wf::Figure>() : nullptr;
}

// Searches the whole list on each call. Entries whose reference yields null are passed over, and
// an id that is not found gives null, which callers have to expect.
Crowd::GajoCitizen* citizenById(int id) {
    for (auto& ref : Crowd::CitizenFactory::listaGajos)
        if (Crowd::GajoCitizen* g = ref.get(); g && g->id == id) return g;
    return nullptr;
}

wf::Vec3 bodyMiddle(Crowd::GajoCitizen& g) {
    // Follows the citizen's height: at a scale of 0.5 the point lies 0.45 above its position.
    return g.position() + wf::Vec3::up() * (kBodyMiddle * g.transform().lossyScale().y);
}

}  // namespace

int CrowdView::nearestOnScreen(const wf::CameraView& view, wf::Vec2 pixel,
                               const std::vector<wf::Vec3>& points, float radius) {
    int best = -1;
    float bestDistance = 0, bestDepth = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const wf::Vec3 v = view.toView(points[i]);
        // Tested before projecting, because a point level with or behind a perspective camera has
        // no usable place on the screen.
        if (v.z < view.nearClip() || v.z > view.farClip()) continue;
        const wf::Vec2 s = view.toScreen(v);
        const float d = std::hypot(s.x - pixel.x, s.y - pixel.y);
        if (d > radius) continue;
        // Of two bodies drawn over each other, the one in front is the one seen.
        const bool closer =
            best < 0 || d < bestDistance - 0.5f || (d <= bestDistance + 0.5f && v.z < bestDepth);
        if (!closer) continue;
        best = static_cast<int>(i);
        bestDistance = d;
        bestDepth = v.z;
    }
    return best;
}

void CrowdView::awake() {
    // Rebuilt because `chartEvery` may differ from the interval the member was constructed with.
    // It has to come before `buildPanels`, which makes one stroke for each point the series can
    // hold. A later change of `chartEvery` would alter the time span in `drawPlot` but not this
    // series.
    series_ = DiversitySeries(150, chartEvery);
    buildPanels();
}

void CrowdView::buildPanels() {
    wf::Scene& scene = gameObject().scene();
    canvas_ = &scene.createObject("CrowdView Canvas");
    canvas_->addComponent<wf::Canvas>()->sortingOrder = 20;

    // Legend, top left: the title, a row per colour, and the keys.
    wf::GameObject& legend = element(*canvas_, "Legend", {0, 1}, {0, 1}, {10, -10}, {250, 60});
    fill(legend, kPanel);
    legendBox_ = legend.getComponent<wf::RectTransform>();
    legendTitle_ =
        write(element(legend, "Title", {0, 1}, {0, 1}, {10, -6}, {230, 22}), "", 16, kInk);
    // Eight rows fit the longer legend, the genotypes; `fillLegend` hides those a mode leaves
    // over. A longer legend would need more rows here, as entries past the eighth are not shown.
    for (int i = 0; i < 8; ++i) {
        wf::GameObject& row = element(legend, "Row" + std::to_string(i), {0, 1}, {0, 1},
                                      {10, -32.0f - 20.0f * static_cast<float>(i)}, {230, 18});
        // Swatches, labels and rows are added in step, so one index means the same row in all
        // three lists.
        legendSwatches_.push_back(
            fill(element(row, "Swatch", {0, 0.5f}, {0, 0.5f}, {0, 0}, {14, 14}), kInk));
        legendLabels_.push_back(
            write(element(row, "Label", {0, 0.5f}, {0, 0.5f}, {22, 0}, {200, 18}), "", 14, kInk,
                  wf::TextAlignment::MiddleLeft));
        legendRows_.push_back(&row);
    }
    legendKeys_ = &element(legend, "Keys", {0, 1}, {0, 1}, {10, -34}, {235, 34});
    write(*legendKeys_, "Click a citizen to inspect it (F follows)\nZ/X zoom, arrows pan", 11,
          kFaint);

    // The chart, bottom left: Shannon over evenness, each on its own scale.
    wf::GameObject& chart = element(*canvas_, "Chart", {0, 0}, {0, 0}, {10, 10}, {400, 236});
    fill(chart, kPanel);
    write(element(chart, "Title", {0, 1}, {0, 1}, {10, -4}, {380, 20}),
          "Diversity of genes 13-15 over time", 14, kInk);
    const char* names[2] = {"Shannon", "Evenness"};
    const wf::Color colours[2] = {{0.45f, 0.7f, 1.0f, 1}, {1.0f, 0.65f, 0.25f, 1}};
    for (int p = 0; p < 2; ++p) {
        Plot& plot = plots_[p];
        plot.name = names[p];
        // A pointer to the member lets `drawPlot` serve both indices with the same code.
        plot.series = p == 0 ? &DiversitySeries::Point::shannon : &DiversitySeries::Point::evenness;
        plot.minimumSpan = p == 0 ? 0.02 : 0.01;
        // The captions sit at -28 and -132 and the plot areas 20 below them. The second area ends
        // at -152 - 70 = -222, inside the chart's height of 236.
        const float top = -28.0f - 104.0f * static_cast<float>(p);
        plot.caption =
            write(element(chart, plot.name + "Caption", {0, 1}, {0, 1}, {10, top}, {380, 18}),
                  plot.name, 13, colours[p]);
        wf::GameObject& area = element(chart, plot.name + "Plot", {0, 1}, {0, 1}, {30, top - 20},
                                       {kPlotWidth, kPlotHeight});
        fill(area, {1, 1, 1, 0.06f});
        plot.area = area.getComponent<wf::RectTransform>();
        plot.high =
            write(element(chart, plot.name + "High", {0, 1}, {0, 1}, {2, top - 18}, {60, 14}), "",
                  10, kFaint);
        // For the first plot this is -28 - 6 - 70 = -104, so the 14-pixel label ends at -118,
        // level with the bottom of its area.
        plot.low = write(
            element(chart, plot.name + "Low", {0, 1}, {0, 1}, {2, top - 6 - kPlotHeight}, {60, 14}),
            "", 10, kFaint);
        // Strokes are made once and hidden, so drawing the chart creates no objects. They are
        // anchored to the area's bottom left, which lets `drawPlot` place them in plot
        // coordinates.
        for (size_t k = 0; k < series_.capacity(); ++k) {
            wf::GameObject& s = element(area, "Segment", {0, 0}, {0, 0}, {0, 0}, {2, 2});
            fill(s, colours[p]);
            s.setActive(false);
            plot.segments.push_back(&s);
        }
    }

    // The inspected citizen, right: what its mind recorded at its last step.
    panel_ = &element(*canvas_, "Inspector", {1, 1}, {1, 1}, {-10, -10}, {420, 580});
    fill(*panel_, kPanel);
    panelText_ =
        write(element(*panel_, "Text", {0, 1}, {0, 1}, {10, -8}, {400, 564}), "", 12, kInk);
    panel_->setActive(false);

    // A ring under the inspected citizen's feet.
    marker_ = &scene.createObject("CrowdView Marker");
    auto* ring = marker_->addComponent<wf::Shape>();
    ring->kind = wf::ShapeKind::Cylinder;
    ring->size = {1.3f, 0.04f, 1.3f};
    ring->color = wf::Color{1.0f, 0.9f, 0.1f, 1};
    ring->visible = false;
}

// Clearing the due time lets the next `lateUpdate` fill the panel at once instead of leaving the
// former citizen's text up for a moment. The id is not checked here: an unknown one opens the
// panel with a line saying so. Before the panels are built only the id is stored.
void CrowdView::inspect(int id) {
    inspected_ = id;
    panelDue_ = 0;
    if (panel_) panel_->setActive(id >= 0);
}

// Factors below 1 zoom in. The half height stays between 3 and 120: from 4, a factor of 0.5 gives
// 2, which is raised to 3. Without a camera nothing happens.
void CrowdView::zoom(float factor) {
    if (wf::Camera* cam = camera())
        cam->orthographicSize = std::clamp(cam->orthographicSize * factor, 3.0f, 120.0f);
}

std::string CrowdView::legendTitle() const {
    return legendTitle_ ? legendTitle_->text : std::string();
}

std::string CrowdView::panelText() const {
    // The text object keeps its last content when the panel closes, so the panel's own state
    // decides whether there is anything to report.
    return panelText_ && panel_ && panel_->activeSelf() ? panelText_->text : std::string();
}

std::string CrowdView::plotCaption(int plot) const {
    return plot >= 0 && plot < 2 && plots_[plot].caption ? plots_[plot].caption->text
                                                         : std::string();
}

wf::Camera* CrowdView::camera() const {
    return wf::WorldRenderer::viewingCamera(
        wf::SceneRenderer::scenesOf(gameObject().scene().engine()));
}

// The output's height is rebuilt from the equal bars above and below: a drawing 720 high with y =
// 40 gives 2 * 40 + 720 = 800.
CrowdView::Drawing CrowdView::drawing() const {
    wf::Engine& engine = gameObject().scene().engine();
    if (auto* window = engine.system<wf::WindowSystem>()) {
        const wf::Viewport v = window->renderer().currentViewport();
        // The drawing is centred in the window's output.
        return {v, 2 * v.y + v.height};
    }
    return {wf::Viewport::fit(1280, 720), 720};
}

Crowd::GajoCitizen* CrowdView::citizenAt(wf::Vec2 windowPixel) const {
    wf::Camera* cam = camera();
    if (!cam) return nullptr;
    const Drawing d = drawing();
    const wf::CameraView view(*cam, d.viewport.width, d.viewport.height);
    // The mouse counts y from the bottom and the drawing from the top, so y is flipped before the
    // bar is taken off. In an output 800 high with a bar of 40, a mouse y of 700 becomes 800 - 700
    // - 40 = 60.
    const wf::Vec2 pixel{
        windowPixel.x - static_cast<float>(d.viewport.x),
        static_cast<float>(d.outputHeight) - windowPixel.y - static_cast<float>(d.viewport.y)};
    std::vector<wf::Vec3> points;
    // Filled in step with `points`, so the index that `nearestOnScreen` returns finds the citizen
    // too. Citizens left out are missing from both lists.
    std::vector<Crowd::GajoCitizen*> who;
    for (auto& ref : Crowd::CitizenFactory::listaGajos) {
        Crowd::GajoCitizen* g = ref.get();
        if (!g || !g->gameObject().activeInHierarchy()) continue;
        points.push_back(bodyMiddle(*g));
        who.push_back(g);
    }
    // About a body's width, and never less than a fingertip.
    const float radius = std::max(10.0f, view.pixelsPerUnit(view.toView({}).z) * 0.6f);
    // The radius uses the scale at the world origin's depth, one value for all bodies. At 30
    // pixels per unit it is 18; at 10 it would be 6 and is raised to 10.
    const int i = nearestOnScreen(view, pixel, points, radius);
    return i < 0 ? nullptr : who[static_cast<size_t>(i)];
}

std::optional<wf::Vec2> CrowdView::windowPixelOf(const Crowd::GajoCitizen& citizen) const {
    wf::Camera* cam = camera();
    if (!cam) return std::nullopt;
    const Drawing d = drawing();
    const wf::CameraView view(*cam, d.viewport.width, d.viewport.height);
    // The cast is there because `bodyMiddle` takes a non-const citizen; it only reads the position
    // and scale.
    const wf::Vec3 v = view.toView(bodyMiddle(const_cast<Crowd::GajoCitizen&>(citizen)));
    if (v.z < view.nearClip()) return std::nullopt;
    const wf::Vec2 s = view.toScreen(v);
    if (s.x < 0 || s.y < 0 || s.x >= static_cast<float>(d.viewport.width) ||
        s.y >= static_cast<float>(d.viewport.height))
        return std::nullopt;
    // Undoes the flip in `citizenAt`: a drawing y of 60 with a bar of 40 in an output 800 high
    // gives back 700.
    return wf::Vec2{s.x + static_cast<float>(d.viewport.x),
                    static_cast<float>(d.outputHeight) - (s.y + static_cast<float>(d.viewport.y))};
}

bool CrowdView::overPanel(wf::Vec2 windowPixel) const {
    const Drawing d = drawing();
    // A drawing without area covers no panel, and its sizes are divisors below.
    if (d.viewport.width <= 0 || d.viewport.height <= 0) return false;
    // Window pixels to canvas pixels (both with the origin at the bottom left).
    const float bottom = static_cast<float>(d.outputHeight - d.viewport.y - d.viewport.height);
    // In a 2560x1440 drawing without bars, the window pixel (1280, 360) becomes the canvas point
    // (640, 180).
    const wf::Vec2 c{
        (windowPixel.x - static_cast<float>(d.viewport.x)) * kCanvasWidth /
            static_cast<float>(d.viewport.width),
        (windowPixel.y - bottom) * kCanvasHeight / static_cast<float>(d.viewport.height)};
    // Testing the canvas's direct children is enough, as the legend, the chart and the inspector
    // each enclose their contents. A closed inspector is inactive and lets clicks through to the
    // town.
    for (wf::Transform* child : canvas_->transform().children()) {
        wf::GameObject& o = child->gameObject();
        if (!o.activeSelf()) continue;
        if (auto* r = o.getComponent<wf::RectTransform>(); r && r->drawnRect().contains(c))
            return true;
    }
    return false;
}

void CrowdView::update() {
    if (wf::Input::getKeyDown("c")) mode = CrowdColours::next(mode);
    if (wf::Input::getKeyDown("escape")) inspect(-1);
    if (wf::Input::getKeyDown("f")) followInspected = !followInspected;
    if (wf::Input::getMouseButtonDown(0)) {
        const wf::Vec2 at = wf::Input::mousePosition();
        // A click on a panel must not reach the town behind it, or clicking the inspector could
        // close it or switch to another citizen.
        if (!overPanel(at)) {
            Crowd::GajoCitizen* g = citizenAt(at);
            inspect(g ? g->id : -1);
        }
    }
    // Unscaled time keeps the camera moving at its usual speed when game time is slowed or paused.
    moveCamera(wf::Time::unscaledDeltaTime());
}

// Moves a focus point over the ground and sets the camera back from it along its own view
// direction, so the viewing angle stays as it was. The focus and the distance are worked out on
// the first call that finds a camera; after that only the focus changes.
void CrowdView::moveCamera(float dt) {
    wf::Camera* cam = camera();
    if (!cam) return;
    wf::Transform& t = cam->transform();
    const wf::Vec3 forward = t.forward();
    // A camera at height 20 with a forward.y of -0.5 meets the ground 20 / 0.5 = 40 units along
    // its view. One that looks level or upwards gets a distance of 0, which makes its own position
    // the focus.
    if (!focus_) {
        // The ground point at the middle of the picture, and how far the camera stands from it.
        focusDistance_ = forward.y < -1e-3f ? -t.position().y / forward.y : 0.0f;
        focus_ = t.position() + forward * focusDistance_;
    }
    // Scaled by the frame time, so the speed hardly depends on the frame rate: at 0.02 s, Z
    // multiplies the half height by 0.97 and X by 1.03.
    if (wf::Input::getKey("z")) zoom(1.0f - 1.5f * dt);
    if (wf::Input::getKey("x")) zoom(1.0f + 1.5f * dt);
    // One half height of the view per second, so panning keeps the same pace on screen at any
    // zoom.
    const float step = cam->orthographicSize * dt;
    wf::Vec3 pan{};
    if (wf::Input::getKey("left")) pan.x -= step;
    if (wf::Input::getKey("right")) pan.x += step;
    if (wf::Input::getKey("up")) pan.z += step;
    if (wf::Input::getKey("down")) pan.z -= step;
    wf::Vec3 focus = *focus_ + pan;
    // Following replaces the pan, so the arrow keys do nothing while the followed citizen is
    // found. Once it is gone the focus stays where it was and panning works again.
    if (followInspected && inspected_ >= 0)
        if (Crowd::GajoCitizen* g = citizenById(inspected_)) {
            focus = g->position();
            focus.y = 0;
        }
    // While the focus rests the camera's position is not written, so a position set elsewhere is
    // not pulled back each frame.
    if (focus.x == focus_->x && focus.z == focus_->z) return;
    focus_ = focus;
    t.setPosition(focus - forward * focusDistance_);
}

// Keeps one material per colour, under a key packed as red, green, blue: {1, 0.5, 0} gives the
// bytes 255, 127, 0 and the key 0xFF7F00. Alpha is not part of the key, so colours that differ
// only there share the first material made.
std::shared_ptr<wf::Material> CrowdView::paint(wf::Color color) {
    auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    const unsigned key = byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
    auto& m = paints_[key];
    if (!m) {
        m = std::make_shared<wf::Material>();
        m->name = "CrowdView";
        m->color = color;
        m->accent = wf::Color{0.22f, 0.24f, 0.3f, 1};
    }
    return m;
}

void CrowdView::paintCitizens() {
    for (auto& ref : Crowd::CitizenFactory::listaGajos) {
        Crowd::GajoCitizen* g = ref.get();
        if (!g) continue;
        const wf::Color c = CrowdColours::of(mode, *g);
        if (wf::Figure* f = figureOf(*g)) {
            // Swaps the pointer instead of recolouring the material, because other bodies may
            // share it. A body that already has the right colour skips the lookup.
            if (!f->material || f->material->color != c) f->material = paint(c);
            continue;
        }
        // A body of plain shapes (a template without a figure) takes the colour as it is.
        if (auto* s = g->gameObject().getComponent<wf::Shape>()) s->color = c;
        if (wf::Transform* head = g->transform().find("Head"))
            if (auto* s = head->gameObject().getComponent<wf::Shape>()) s->color = c;
    }
}

void CrowdView::fillLegend() {
    // The flag forces the first fill: `shownMode_` starts out equal to the default mode, so
    // comparing modes alone would leave the legend blank.
    if (legendFilled_ && shownMode_ == mode) return;
    legendFilled_ = true;
    shownMode_ = mode;
    const auto rows = CrowdColours::legend(mode);
    legendTitle_->text = CrowdColours::title(mode) + "  [C]";
    for (size_t i = 0; i < legendRows_.size(); ++i) {
        const bool used = i < rows.size();
        legendRows_[i]->setActive(used);
        if (!used) continue;
        legendSwatches_[i]->color = rows[i].color;
        legendLabels_[i]->text = rows[i].label;
    }
    const float n = static_cast<float>(rows.size());
    // Five life states give a height of 40 + 100 + 34 = 174 and put the keys at -134, just under
    // the last row, which ends at -130. Eight genotypes give 234 and -194.
    legendBox_->sizeDelta = {250, 40.0f + 20.0f * n + 34.0f};
    legendKeys_->getComponent<wf::RectTransform>()->anchoredPosition = {10, -34.0f - 20.0f * n};
}

void CrowdView::drawPlot(Plot& plot) {
    const auto& points = series_.points();
    const DiversitySeries::Range r = series_.range(plot.series, plot.minimumSpan);
    plot.high->text = fixed(r.high, 4);
    plot.low->text = fixed(r.low, 4);
    plot.caption->text =
        points.empty() ? plot.name : plot.name + " " + fixed(points.back().*plot.series, 4);
    // Newest at the right edge; the plot spans the time the series can hold.
    const float window = static_cast<float>(series_.capacity()) * chartEvery;
    // With 150 points one second apart the window is 150 s, so a point 30 s older than the newest
    // lands at 360 * (1 - 30 / 150) = 288. A young chart therefore starts at the right edge and
    // grows to the left.
    const float newest = points.empty() ? 0.0f : points.back().time;
    auto x = [&](const DiversitySeries::Point& p) {
        return std::clamp(kPlotWidth * (1.0f - (newest - p.time) / window), 0.0f, kPlotWidth);
    };
    auto y = [&](const DiversitySeries::Point& p) {
        // The division needs `high` above `low`, which is why a minimum span goes into `range`.
        // The top value sits at 68, so its two-pixel stroke ends exactly at the area's height of
        // 70.
        const double f = (p.*plot.series - r.low) / (r.high - r.low);
        return static_cast<float>(std::clamp(f, 0.0, 1.0)) * (kPlotHeight - 2.0f);
    };
    for (size_t k = 0; k < plot.segments.size(); ++k) {
        wf::GameObject* s = plot.segments[k];
        if (k >= points.size()) {
            s->setActive(false);
            continue;
        }
        // From the point before to this one: a stroke two pixels thick.
        const auto& now = points[k];
        // The first point has none before it and is joined to itself, which leaves a dot of 2 by 2
        // pixels.
        const auto& before = points[k == 0 ? 0 : k - 1];
        const float x0 = x(before), x1 = x(now), y0 = y(before), y1 = y(now);
        auto* rt = s->getComponent<wf::RectTransform>();
        rt->anchoredPosition = {x0, std::min(y0, y1)};
        // The stroke is an upright box around both ends, so a jump shows as a solid step, not a
        // slanted line. The extra pixel of width overlaps the next stroke and closes the gap:
        // points 2.4 pixels apart get a width of 3.4.
        rt->sizeDelta = {std::max(2.0f, x1 - x0 + 1.0f), std::abs(y1 - y0) + 2.0f};
        s->setActive(true);
    }
}

void CrowdView::fillPanel() {
    Crowd::GajoCitizen* g = inspected_ >= 0 ? citizenById(inspected_) : nullptr;
    // A citizen that is present but has no behaviour gets the same message as one that is gone.
    if (!g || !g->behavior) {
        if (inspected_ >= 0)
            panelText_->text = "Citizen " + std::to_string(inspected_) + " is not in the town";
        return;
    }
    Crowd::BehaviorAI& mind = *g->behavior;
    const Crowd::BehaviorAI::Snapshot& s = mind.snapshot;
    std::string genome;
    // Genes are reduced to zero or not zero, as in the classes. Without a blueprint the genome
    // stays blank and the class below is -1.
    if (s.blueprint)
        for (int v : *s.blueprint) genome += v ? '1' : '0';
    const int cls = CrowdColours::genotypeClass(s.blueprint.get());
    std::string t;
    // This line reads the state from the citizen itself and the next one from its mind's snapshot,
    // so the two can differ.
    t += "Citizen " + std::to_string(g->id) + "  " + Crowd::gajoStateName(g->iEstado) +
         "   (Esc closes)\n";
    t += "Snapshot: " + Crowd::gajoStateName(s.iEstado) + ", action " + s.action + " (state " +
         std::to_string(s.actionPerformed) + ")\n";
    t += "Position " + triple(s.position, 1) + "\n";
    t += "Energy " + fixed(s.energy, 1) + "  connectedness " + fixed(s.connectedness, 1) +
         "  tolerance " + fixed(s.energyTolerance, 0) + "\n";
    t += "Chemicals " + triple(s.chemicals, 0) + "\n";
    // Mood, emotion and personality come in the debug text below.
    t += "Interactions " + std::to_string(s.numeroInteracoes) + ", cooperative " +
         std::to_string(s.totalCooperativeInteractionsW) + " of " +
         std::to_string(s.totalInteractionsN) + ", mean length " +
         fixed(s.duracaoMediaInteracoes, 1) + " s\n";
    // The label comes from the legend so that both read alike. A class of -1 has to be caught
    // first, as it would not be a valid index.
    t += "Genes 13-15: " +
         (cls < 0 ? std::string("-")
                  : CrowdColours::legend(ColourMode::Genotype)[static_cast<size_t>(cls)].label) +
         "\n";
    t += "Genome " + genome + "\n";
    t += mind.showSensors() + "\n";
    t += mind.getDebugString();
    panelText_->text = t;
}

// Runs each frame, unlike the panel's text, so the ring keeps up with a walking citizen. It is
// hidden when the citizen is not found, and raised a little to lie on the ground, not in it.
void CrowdView::placeMarker() {
    auto* ring = marker_->getComponent<wf::Shape>();
    Crowd::GajoCitizen* g = inspected_ >= 0 ? citizenById(inspected_) : nullptr;
    ring->visible = g != nullptr;
    if (g) marker_->transform().setPosition(g->position() + wf::Vec3{0, 0.03f, 0});
}

void CrowdView::lateUpdate() {
    paintCitizens();
    fillLegend();
    // The strokes move only when `observe` returns true; on other frames the chart stays as it was
    // drawn.
    if (series_.observe(static_cast<float>(wf::Time::time())))
        for (Plot& p : plots_) drawPlot(p);
    placeMarker();
    // The debug text is long: a few times a second is enough to read it.
    const float now = static_cast<float>(wf::Time::time());
    // Text filled at 10.0 is next due at 10.25, in game time. `inspect` resets the due time to 0,
    // so a new choice does not wait.
    if (inspected_ >= 0 && now >= panelDue_) {
        panelDue_ = now + 0.25f;
        fillPanel();
    }
}
