#pragma once
// Something a screen copies again and again (a chip, a bubble, a list entry): makes one new copy as the last
// child of `parent` and returns it.

#include <functional>

#include "platform/runtime/GameObject.h"

using ObjectTemplate = std::function<qz::GameObject&(qz::GameObject& parent)>;
