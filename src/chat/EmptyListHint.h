#pragma once
// Shows a hint while a list has no entries (the chat before the first question) and hides it
// as soon as one arrives.

#include "platform/runtime/Engine.h"

class EmptyListHint : public qz::Component {
public:
    void OnFrame() override {
        if (!hint || !list) return;
        const bool empty = list->children().empty();
        if (hint->activeSelf() != empty) hint->SetActive(empty);
    }

    qz::Ref<qz::GameObject> hint;
    qz::Ref<qz::GameObject> list;
};
