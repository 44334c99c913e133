// The options screen's state from frame to frame behind OptionsMenu: which page is up,
// where the focus is, and a cell waiting for a new binding. Every change goes out as whole
// new settings through `changed`; the screen itself only reads the game's settings.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "assets/Assets.hpp"
#include "input/PlayerInput.hpp"
#include "options/BindingCapture.hpp"
#include "options/OptionsLayout.hpp"
#include "options/OptionsMenu.hpp"
#include "settings/Settings.hpp"

struct OptionsMenu::Screen {
    Screen(DefaultData& data, std::function<void(const Settings&)> changed,
           std::function<void()> closed);

    void Open();
    void Update(const PlayerInput& input);
    void Draw() const;

    DefaultData* data;  // the game's; outlives every screen
    std::function<void(const Settings&)> changed;
    std::function<void()> closed;
    bool open = false;
    // The update right after opening takes no presses: they are the ones that opened it.
    bool justOpened = false;
    OptionsPage page = OptionsPage::Main;
    OptionsFocus focus;
    std::optional<BindingCapture> capture;
    // Why the last binding was refused, in place of the controls page's title for a moment.
    std::string refusal;
    float refusalSecondsLeft = 0.0f;

private:
    void UpdateCapture(const PlayerInput& input);
    void TakeBinding(Action action, const InputCode& code);
    void ShowRefusal(std::string text);
    void TrackPointer(const PlayerInput& input);
    void Navigate(const PlayerInput& input);
    void MoveFocus(int step);
    void MoveSideways(int step);
    void Choose();
    void ChooseMainRow(OptionRow row);
    void ChooseControlsRow(bool byClick);
    void ClickAt(Vector2 point);
    void ClickMainPage(Vector2 point);
    void ClickControlsPage(Vector2 point);
    void GoBack();
    void ShowPage(OptionsPage shown, int row);
    void Change(const Settings& settings);
    void Click() const;
    void Close();
    std::optional<OptionsFocus> TargetAt(Vector2 point) const;
    int RowCount() const;
};
