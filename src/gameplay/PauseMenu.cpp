#include "gameplay/PauseMenu.hpp"

#include <string>
#include <utility>

namespace {

// Under the fighter, which stays in sight at the centre of the screen.
constexpr float kFirstButtonY = 440.0f;
constexpr float kButtonSpacing = 60.0f;
constexpr Vector2 kButtonSize{200.0f, 40.0f};

}  // namespace

PauseMenu::PauseMenu(const DefaultData& data, Actions actions) {
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"RESUME", std::move(actions.resume)},
        {"OPTIONS", std::move(actions.options)},
        {"MAIN MENU", std::move(actions.mainMenu)},
        {"QUIT GAME", std::move(actions.quit)},
    };
    float y = kFirstButtonY;
    for (const auto& [text, action] : entries) {
        buttons.push_back(CreateMenuButton(data, Vector2{640.0f, y}, kButtonSize, text, action));
        focus.buttons.push_back(buttons.back().get());
        y += kButtonSpacing;
    }
}

void PauseMenu::Open(Vector2 pointer) {
    focus.Clear();
    for (auto& button : buttons) {
        button->pressFrame = -1;
        button->currentScale = 1.0f;
        button->size = button->baseSize;
        button->OnMouseMove(pointer);
    }
}

void PauseMenu::Update(const PlayerInput& input) {
    TakeInput(input);
    for (auto& button : buttons) button->Update();
}

// One thing a frame: a click that lands on a button is all the frame does.
void PauseMenu::TakeInput(const PlayerInput& input) {
    if (input.pointerPressed && PressUnder(input.pointer)) return;
    if (input.pointerDelta.x != 0.0f || input.pointerDelta.y != 0.0f) {
        for (auto& button : buttons) button->OnMouseMove(input.pointer);
        focus.TakeBack();
    }
    if (input.menuMove != 0) focus.Move(input.menuMove);
    if (input.menuPress) focus.PressFocused();
}

// A press starts the button's press look at frame 0; its next update counts on from there.
bool PauseMenu::PressUnder(Vector2 pointer) {
    for (auto& button : buttons) {
        button->OnMouseClick(pointer);
        if (button->pressFrame == 0) return true;
    }
    return false;
}

void PauseMenu::Draw() {
    for (auto& button : buttons) button->Draw();
}

Button* PauseMenu::Find(const char* text) const {
    for (const auto& button : buttons) {
        if (button->text == text) return button.get();
    }
    return nullptr;
}
