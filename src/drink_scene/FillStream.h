#pragma once
// The fill's pour: while the cup fills (the first fill or a refill; the build's own pour has its
// picture in the pour step) a stream
// of the drink falls from the top of the screen onto the surface, with a splash where it lands.
// Its head falls when the pour begins and its tail follows it down when the pour ends. The stream
// is drawn behind the milk, so the drink itself hides what lies below the surface. Its object sits
// at the world's origin, unturned, so its pieces are placed in world units.

#include <vector>

#include "drink_scene/LiquidSurface.h"
#include "drink_scene/WaterPivot.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Component.h"

class FillStream : public qz::Component {
public:
    void OnFirstActive() override;
    void OnFrame() override;

    // Pouring now: a fill runs.
    bool Pouring() const { return pouring_; }

    qz::Ref<WaterPivot> waterPivot;
    qz::Ref<LiquidSurface> liquidSurface; // the drink's colour
    qz::Ref<qz::SpriteRenderer> splash;
    float top = 5.3f;       // world y the stream falls from, just above the screen
    float surfaceY = 0.2f;  // the surface line, in the liquid's frame
    float width = 0.42f;    // world units
    float fallSpeed = 16.f; // world units per second, of the head and of the tail
    float flowSpeed = 5.0f; // how fast the ribbon's pattern runs down

    static constexpr float kSegment = 1.3f; // world units of one ribbon picture
    static constexpr int kSegments = 11;

private:
    void Hide();

    std::vector<qz::SpriteRenderer*> segments_; // on child objects: they go with this component
    bool pouring_ = false;
    float head_ = 0.0f, tail_ = 0.0f; // the stream's lower and upper ends, world y
    float flow_ = 0.0f;
    double clock_ = 0.0;
    bool shown_ = false;
};
