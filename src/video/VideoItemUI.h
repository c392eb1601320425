#pragma once
// One entry of the character list: the picture and the name (the entry also carries a button).

#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "video/VideoInfo.h"

namespace Velto::Video {

class VideoItemUI : public qz::Component {
public:
    void SetData(const VideoInfo& videoInfo) {
        if (imgIcon) imgIcon->SetSprite(videoInfo.icon);
        if (textName) textName->SetText(videoInfo.name);
    }

    qz::Ref<qz::Image> imgIcon;
    qz::Ref<qz::Label> textName;
};

} // namespace Velto::Video
