#pragma once
// Marks the background now shown in the background panel: the button whose picture the scene's
// background shows gets its "current" ring, every other button loses it. It follows the picture
// itself, so any way the background changes is marked.

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/RawImage.h"

class CurrentBackgroundMark : public qz::Component {
public:
    void OnFrame() override;

    struct Choice {
        std::string picture;          // the background this button shows
        qz::Ref<qz::GameObject> ring; // its mark
    };
    qz::Ref<qz::RawImage> BG;
    std::vector<Choice> choices;

private:
    std::string marked_;
    bool first_ = true;
};
