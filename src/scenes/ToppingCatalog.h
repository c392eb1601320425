#pragma once
// The topping kinds the asset build wrote (<assets>/toppings.json): name and physics radius by
// topping index. A missing or broken file gives the default kinds, with a log line.

#include <string>
#include <vector>

class ToppingCatalog {
public:
    struct Kind {
        std::string name;
        float radius; // world units; the ball picture's circle is this ball
    };

    static constexpr int kCount = 46;              // the player record locks positions up to 45
    static constexpr float kDefaultRadius = 0.18f; // a tapioca pearl

    // Exactly kCount kinds, from `path` where it has them.
    static std::vector<Kind> Load(const std::string& path);
};
