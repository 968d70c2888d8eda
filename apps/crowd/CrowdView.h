#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crowd/CrowdColours.h"
#include "crowd/DiversitySeries.h"
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Resources.h"
#include "platform/window/Viewport.h"

namespace Crowd {
class GajoCitizen;
}
namespace wf {
class Camera;
class CameraView;
class GameObject;
class Image;
class RectTransform;
class Shape;
class Text;
}  // namespace wf

// The crowd runner's window over the town. It paints the citizens by life state or by genotype
// (C switches; a legend says which colour is what), charts the Shannon and evenness indices as
// the town lives, and shows the snapshot and debug text of the citizen clicked on (Escape or a
// click on open ground closes it; F follows it). Z and X zoom in and out, the arrow keys pan.
//
// The panels are UI objects of its own canvas, made when it wakes; a scene needs nothing for it.
class CrowdView : public wf::Component {
public:
    ColourMode mode = ColourMode::LifeState;
    bool followInspected = false;
    // Seconds of game time between two points of the chart.
    float chartEvery = 1.0f;

    void awake() override;
    void update() override;
    void lateUpdate() override;

    // The registration number of the citizen inspected; -1 for none.
    int inspected() const { return inspected_; }
    // Opens the panel on a citizen (by registration number); -1 closes it.
    void inspect(int id);
    // Changes the view's zoom: the camera's half height is multiplied by `factor`.
    void zoom(float factor);

    const DiversitySeries& series() const { return series_; }
    std::string legendTitle() const;
    std::string panelText() const;
    // The caption of the Shannon (0) or evenness (1) plot, with the latest value.
    std::string plotCaption(int plot) const;

    // The citizen drawn under a window pixel (origin at the bottom left, as the mouse is given),
    // or null; the window where one is open, else a 1280x720 drawing.
    Crowd::GajoCitizen* citizenAt(wf::Vec2 windowPixel) const;
    // Where a citizen's body is drawn, in the same window pixels; none off screen or behind.
    std::optional<wf::Vec2> windowPixelOf(const Crowd::GajoCitizen& citizen) const;

    // The index of the point drawn nearest `pixel` (drawing pixels, origin top left) and within
    // `radius` pixels of it; -1 for none. Points behind a perspective camera never count.
    static int nearestOnScreen(const wf::CameraView& view, wf::Vec2 pixel,
                               const std::vector<wf::Vec3>& points, float radius);

private:
    struct Plot {
        wf::RectTransform* area = nullptr;
        wf::Text* caption = nullptr;
        wf::Text* high = nullptr;
        wf::Text* low = nullptr;
        std::vector<wf::GameObject*> segments;
        double DiversitySeries::Point::*series = nullptr;
        std::string name;
        double minimumSpan = 0.01;
    };
    struct Drawing {
        wf::Viewport viewport;
        int outputHeight = 0;
    };

    void buildPanels();
    void paintCitizens();
    void fillLegend();
    void drawPlot(Plot& plot);
    void fillPanel();
    void moveCamera(float dt);
    void placeMarker();
    bool overPanel(wf::Vec2 windowPixel) const;
    Drawing drawing() const;
    wf::Camera* camera() const;
    std::shared_ptr<wf::Material> paint(wf::Color color);

    DiversitySeries series_{150, 1.0f};
    int inspected_ = -1;
    ColourMode shownMode_ = ColourMode::LifeState;
    bool legendFilled_ = false;
    float panelDue_ = 0;
    std::map<unsigned, std::shared_ptr<wf::Material>> paints_;

    wf::GameObject* canvas_ = nullptr;
    wf::Text* legendTitle_ = nullptr;
    wf::RectTransform* legendBox_ = nullptr;
    std::vector<wf::GameObject*> legendRows_;
    std::vector<wf::Image*> legendSwatches_;
    std::vector<wf::Text*> legendLabels_;
    wf::GameObject* legendKeys_ = nullptr;
    Plot plots_[2];
    wf::GameObject* panel_ = nullptr;
    wf::Text* panelText_ = nullptr;
    wf::GameObject* marker_ = nullptr;
    std::optional<wf::Vec3> focus_;  // the ground point the camera looks at
    float focusDistance_ = 0;
};
