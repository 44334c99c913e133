/*
 * Passes each call on to the Screen it owns, which holds all the state, so users of the header
 * don't depend on it.
 */
#include "options/OptionsMenu.hpp"

#include <utility>

#include "options/OptionsScreen.hpp"

OptionsMenu::OptionsMenu(DefaultData& data, std::function<void(const Settings&)> changed,
                         std::function<void()> closed)
    : screen(std::make_unique<Screen>(data, std::move(changed), std::move(closed))) {}

// Defined here because unique_ptr can only delete Screen where its full type is known.
OptionsMenu::~OptionsMenu() = default;

void OptionsMenu::Open() {
    screen->Open();
}

bool OptionsMenu::IsOpen() const {
    return screen->open;
}

bool OptionsMenu::TakingBinding() const {
    return screen->open && screen->capture.has_value();
}

void OptionsMenu::Update(const PlayerInput& input) {
    screen->Update(input);
}

void OptionsMenu::Draw() const {
    screen->Draw();
}
