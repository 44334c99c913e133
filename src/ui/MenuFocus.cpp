/*
 * Builds the menu's buttons and steps a focus index over them. That index and each button's
 * `hovered` flag are the state in play: moving the focus rewrites both, and a button's own Update
 * later eases its scale from the flag.
 */
#include "ui/MenuFocus.hpp"

#include <algorithm>
#include <utility>

#include "assets/Palette.hpp"

std::unique_ptr<Button> CreateMenuButton(const DefaultData& data, Vector2 position, Vector2 size,
                                         const char* text, std::function<void()> action) {
    auto button = std::make_unique<Button>(position, size);
    button->texture = data.buttonTexture;
    button->color = palette::kCream;
    button->clickSound = data.clickSound;
    button->font = data.font;
    button->textColor = palette::kInk;
    button->text = text;
    button->onClick = std::move(action);
    return button;
}

void MenuFocus::Move(int step) {
    if (buttons.empty()) return;
    const int last = static_cast<int>(buttons.size()) - 1;
    // With three buttons, focus 2 and step 1 give clamp(3, 0, 2) = 2; from -1, a step either way
    // gives 0.
    focused = focused < 0 ? 0 : std::clamp(focused + step, 0, last);
    for (int i = 0; i <= last; ++i) buttons[i]->hovered = i == focused;
}

void MenuFocus::PressFocused() {
    if (focused >= 0 && focused < static_cast<int>(buttons.size())) buttons[focused]->Press();
}

void MenuFocus::Clear() {
    focused = -1;
    for (Button* button : buttons) button->ComeToRest();
}
