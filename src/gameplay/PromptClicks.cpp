/*
 * Finds the prompt under the mouse, lights it and turns a click into that prompt's request.
 * AnswerClicksOnPrompts runs the chain each time it is called: PromptUnderPointer picks the
 * prompt, LightPrompt moves or hides the one shared highlight, and a press sets a flag in the
 * caller's input.
 */
#include "gameplay/PromptClicks.hpp"

#include "assets/Palette.hpp"
#include "gameplay/SceneNames.hpp"

namespace {

constexpr Color kPromptLight = palette::WithAlpha(palette::kYellow, 110);  // half seen through
constexpr float kPromptMarginX = 12.0f;
constexpr float kPromptMarginY = 4.0f;

// Left and top edges count, right and bottom do not, so prompts that touch never both hold a
// point.
bool Contains(const Rectangle& area, Vector2 point) {
    return point.x >= area.x && point.x < area.x + area.width && point.y >= area.y &&
           point.y < area.y + area.height;
}

const ClickablePrompt* PromptUnderPointer(const std::vector<ClickablePrompt>& prompts,
                                          Vector2 pointer) {
    // Where areas overlap, the earlier prompt wins.
    for (const ClickablePrompt& prompt : prompts) {
        if (Contains(prompt.area, pointer)) return &prompt;
    }
    return nullptr;
}

void LightPrompt(SolidColor& light, const ClickablePrompt* prompt) {
    light.visible = prompt != nullptr;
    if (!prompt) return;
    light.transform.translation = Vector3{prompt->area.x, prompt->area.y, 0.0f};
    light.size = Vector2{prompt->area.width, prompt->area.height};
}

}  // namespace

std::unique_ptr<SolidColor> CreatePromptHighlight() {
    auto light =
        std::make_unique<SolidColor>(Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}, kPromptLight);
    // Zero origin matches LightPrompt, which sets the translation to the area's top-left corner.
    light->origin = Vector2{0.0f, 0.0f};
    light->visible = false;
    return light;
}

void AnswerClicksOnPrompts(Scene& scene, const std::vector<ClickablePrompt>& prompts,
                           PlayerInput& input) {
    // A gamepad player's pointer rests wherever the mouse was left: it points at nothing.
    const ClickablePrompt* pointed =
        input.gamepadInUse ? nullptr : PromptUnderPointer(prompts, input.pointer);
    if (auto* light = scene.FindUIElement<SolidColor>(kPromptHighlightKey)) {
        LightPrompt(*light, pointed);
    }
    // The flag is only ever raised here, so a key's own request survives.
    if (pointed && input.pointerPressed) input.*(pointed->request) = true;
}

// Text of 100 by 20 at (50, 30) gives 124 by 28 at (38, 26).
Rectangle PromptAreaOf(const Rectangle& textBounds) {
    return Rectangle{textBounds.x - kPromptMarginX, textBounds.y - kPromptMarginY,
                     textBounds.width + 2.0f * kPromptMarginX,
                     textBounds.height + 2.0f * kPromptMarginY};
}
