#pragma once
// How the liquid looks alive: a foam band with a highlight along its surface that slides gently,
// and a slosh — the drawn surface swings against a change of tilt or a shake and settles back
// across gravity in about a second. Only the pictures move; the liquid body, its collider and its
// level stay exactly where the drink's rules put them. The drink's colour is read from its milk
// picture and tints the band (and, through `DrinkColour`, the bubbles and the pour).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Component.h"

class LiquidSurface : public qz::Component {
public:
    void OnFirstActive() override;
    void OnFrame() override;

    // The drink's colour at its surface: the average of the top of its milk picture (cream until
    // one is shown).
    glm::vec4 DrinkColour() const { return colour_; }
    // The current swing of the drawn surface against the true one, in degrees.
    float SloshDegrees() const { return glm::degrees(angle_); }
    // The average colour of the top sixth of a picture, by opacity; cached per path.
    static glm::vec4 AverageColour(const std::string& picture);

    std::vector<qz::Ref<qz::SpriteRenderer>> layers; // milk tiles: swing with the surface
    qz::Ref<qz::SpriteRenderer> band;                // the foam band on the surface
    float surfaceY = 0.2f;                           // the surface line, in the liquid's frame
    float waveLength = 1.0f;                         // the band's repeat, world units

    static constexpr float kNaturalHz = 1.1f; // the slosh's swing
    static constexpr float kDamping = 0.3f;   // of critical: about a second to settle
    static constexpr float kLag = 5.0f;       // how far a turning tilt leaves the surface behind
    static constexpr float kShakeKick = 0.6f; // rad/s per g of sudden sideways change
    static constexpr float kMaxSwing = 0.2f;  // rad
    static constexpr float kSlide = 0.35f;    // the band's drift, world units per second

private:
    void Tint();
    void Place();

    std::vector<glm::vec3> base_; // the layers' own places
    glm::vec3 bandBase_{0.0f};
    glm::vec4 colour_{0.93f, 0.86f, 0.74f, 1.0f};
    std::string tinted_; // the milk picture the colour was read from
    float angle_ = 0.0f, speed_ = 0.0f;
    float lastPivot_ = 0.0f;
    glm::vec3 lastReading_{0.0f, -1.0f, 0.0f};
    double clock_ = 0.0;
    bool started_ = false;
};
