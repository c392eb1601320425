#pragma once
// A question chip of the chat's strip.

#include "platform/runtime/Engine.h"
#include "platform/ui/Label.h"

class ChatQuestItem : public qz::Component {
public:
    qz::Ref<qz::Label> text; // the question
};
