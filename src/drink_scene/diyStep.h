#pragma once
// The steps of building a custom drink; the milk is chosen in the menu before the first of them.

#include <cstdint>

enum class diyStep : int32_t {
    step2 = 0, // pour the milk
    step3 = 1, // add toppings
    step4 = 2, // shake to mix
    step5 = 3, // the finished drink
};
