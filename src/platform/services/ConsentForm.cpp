#include "platform/services/ConsentForm.h"

#include "platform/ui/Button.h"
#include "platform/ui/CreateRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace qz {
namespace {

glm::vec4 rgb(int r, int g, int b, float a = 1.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

GameObject& rect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size) {
    return ui::CreateRect(parent.engine(), &parent, name, {anchor, anchor, glm::vec2(0.5f), position, size});
}

Label& label(GameObject& o, const std::string& text, float size, glm::vec4 color, bool bold) {
    auto& l = o.AddComponent<Label>();
    l.SetText(text);
    l.SetFontSize(size);
    l.color = color;
    l.alignment = TextAnchor::MiddleCenter;
    l.SetBold(bold);
    l.SetWordWrap(true);
    l.raycastTarget = false;
    return l;
}

} // namespace

ConsentForm& ConsentForm::Open(Engine& engine, std::function<void(bool)> answered) {
    const glm::vec4 cocoa = rgb(110, 72, 52);
    const glm::vec4 soft = rgb(150, 118, 98);
    GameObject& root = ui::CreateCanvas(engine, "consentForm", kSortingOrder);
    engine.DontDestroyOnLoad(root);
    auto& form = root.AddComponent<ConsentForm>();
    form.answered_ = std::move(answered);

    ui::CreateRect(engine, &root, "dim", ui::RectSpec::Stretch())
        .AddComponent<Image>()
        .SetSprite("ui/overlay_dim");
    GameObject& panel = rect(root, "panel", {0.5f, 0.5f}, {0, 0}, {960, 1320});
    panel.AddComponent<Image>().SetSprite("ui/panel");
    panel.GetComponent<Image>()->raycastTarget = false;
    Image& icon = rect(panel, "icon", {0.5f, 1.0f}, {0, -170}, {200, 200}).AddComponent<Image>();
    icon.SetSprite("ads/privacy");
    icon.raycastTarget = false;
    label(rect(panel, "title", {0.5f, 1.0f}, {0, -330}, {840, 90}), "Your privacy matters", 60, cocoa, true);
    label(rect(panel, "body", {0.5f, 0.5f}, {0, 60}, {800, 420}),
          "We and our ad partners would like to use your device's identifier and data about how you "
          "play to show ads that suit you and to measure how they perform.\n\nYou can still play everything "
          "if you say no; ads will then not be personalised.",
          36, soft, false);

    GameObject& accept = rect(panel, "Btn_Accept", {0.5f, 0.0f}, {0, 330}, {640, 150});
    accept.AddComponent<Image>().SetSprite("ui/button_green");
    accept.AddComponent<Button>().onClick.AddListener([f = form.SelfRef<ConsentForm>()] {
        if (f) f->Btn_Accept();
    });
    label(ui::CreateRect(engine, &accept, "label", ui::RectSpec::Stretch()), "Consent", 50, glm::vec4(1.0f),
          true);

    GameObject& refuse = rect(panel, "Btn_Refuse", {0.5f, 0.0f}, {0, 150}, {640, 150});
    refuse.AddComponent<Image>().SetSprite("ui/button_pink");
    refuse.AddComponent<Button>().onClick.AddListener([f = form.SelfRef<ConsentForm>()] {
        if (f) f->Btn_Refuse();
    });
    label(ui::CreateRect(engine, &refuse, "label", ui::RectSpec::Stretch()), "Do not consent", 50,
          glm::vec4(1.0f), true);
    return form;
}

void ConsentForm::Btn_Accept() {
    Answer(true);
}
void ConsentForm::Btn_Refuse() {
    Answer(false);
}

void ConsentForm::Answer(bool accepted) {
    if (!answered_) return;
    auto answered = std::move(answered_);
    answered_ = nullptr;
    engine().Destroy(gameObject());
    answered(accepted);
}

} // namespace qz
