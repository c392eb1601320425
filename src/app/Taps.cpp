/*
 * Finds a button by name and clicks it; a refused Click also gives false.
 */
#include "app/Taps.h"

#include "platform/ui/Button.h"

bool Tap(qz::Engine& engine, const std::string& name) {
    qz::Button* button = qz::FindClickable(engine, name);
    return button && button->Click();
}
