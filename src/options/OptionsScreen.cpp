#include "options/OptionsScreen.hpp"

#include <algorithm>
#include <utility>

#include "options/OptionsDrawing.hpp"

namespace {

// Long enough to read twice.
constexpr float kRefusalSeconds = 4.0f;

// Why the menus keep their inputs, in the player's words: the action that would have had
// one, and for a swap, that the swap is off.
std::string RefusalText(Action rebound, const MenuInputTaken& taken) {
    const std::string input = CodeLabel(taken.code);
    const std::string taker(ActionLabel(taken.action));
    if (taken.action == rebound)
        return input + " BELONGS TO THE MENUS: " + taker + " CANNOT USE IT";
    return "NOT SWAPPED: " + taker + " WOULD GET " + input + ", WHICH BELONGS TO THE MENUS";
}

}  // namespace

OptionsMenu::Screen::Screen(DefaultData& data, std::function<void(const Settings&)> changed,
                            std::function<void()> closed)
    : data(&data), changed(std::move(changed)), closed(std::move(closed)) {}

void OptionsMenu::Screen::Open() {
    open = true;
    justOpened = true;
    capture.reset();
    ShowPage(OptionsPage::Main, 0);
}

// While a cell waits for its binding, nothing else on the screen reacts; a capture opened
// by this frame's press is first asked on the next frame.
void OptionsMenu::Screen::Update(const PlayerInput& input) {
    if (!open) return;
    refusalSecondsLeft = std::max(refusalSecondsLeft - GetFrameTime(), 0.0f);
    if (capture) {
        UpdateCapture(input);
        return;
    }
    TrackPointer(input);
    if (std::exchange(justOpened, false)) return;
    Navigate(input);
}

void OptionsMenu::Screen::Draw() const {
    if (!open) return;
    if (page == OptionsPage::Main) {
        DrawOptionsMainPage(*data, gameSettings, focus);
    } else {
        const std::string& shownRefusal = refusalSecondsLeft > 0.0f ? refusal : std::string();
        DrawOptionsControlsPage(*data, gameSettings, focus, capture ? &*capture : nullptr,
                                shownRefusal);
    }
}

// The frame's own time, not the world's: the wait runs out in five real seconds however a
// replay or the pause steps the world.
void OptionsMenu::Screen::UpdateCapture(const PlayerInput& input) {
    BindingCapture& waiting = *capture;
    const int row = static_cast<int>(waiting.action);
    const bool onCell = IsInside(CellArea(row, waiting.device), input.pointer);
    const auto result =
        waiting.Update(GetFrameTime(), input, FirstPressedCode(waiting.device), onCell);
    if (result.outcome == BindingCapture::Outcome::Waiting) return;
    const Action action = waiting.action;
    capture.reset();
    if (result.outcome == BindingCapture::Outcome::Bound) TakeBinding(action, result.code);
}

// A binding that would take one of the menus' own inputs is refused, and the screen says why.
void OptionsMenu::Screen::TakeBinding(Action action, const InputCode& code) {
    Settings rebound = gameSettings;
    const RebindOutcome outcome = Rebind(rebound.bindings, action, code);
    if (outcome.menuInputRefused) ShowRefusal(RefusalText(action, *outcome.menuInputRefused));
    if (outcome && rebound != gameSettings) Change(rebound);
}

void OptionsMenu::Screen::ShowRefusal(std::string text) {
    refusal = std::move(text);
    refusalSecondsLeft = kRefusalSeconds;
}

// The pointer moving takes the focus to what it is over, and hides it over nothing.
void OptionsMenu::Screen::TrackPointer(const PlayerInput& input) {
    if (input.pointerDelta.x == 0.0f && input.pointerDelta.y == 0.0f) return;
    if (const std::optional<OptionsFocus> target = TargetAt(input.pointer)) {
        focus = *target;
    } else {
        focus.shown = false;
    }
}

// One thing a frame, the pointer's click first.
void OptionsMenu::Screen::Navigate(const PlayerInput& input) {
    if (input.pointerPressed) {
        ClickAt(input.pointer);
    } else if (input.menuBack) {
        GoBack();
    } else if (input.menuPress) {
        Choose();
    } else if (input.menuMove != 0) {
        MoveFocus(input.menuMove);
    } else if (input.menuSide != 0) {
        MoveSideways(input.menuSide);
    }
}

// A hidden focus comes back where it was before it moves; it stops at either end.
void OptionsMenu::Screen::MoveFocus(int step) {
    if (!std::exchange(focus.shown, true)) return;
    focus.row = std::clamp(focus.row + step, 0, RowCount() - 1);
}

// LEFT and RIGHT change the first page's values, and pick the cell on the controls page.
void OptionsMenu::Screen::MoveSideways(int step) {
    if (!std::exchange(focus.shown, true)) return;
    if (page == OptionsPage::Controls) {
        if (focus.row < kActionCount)
            focus.column = step < 0 ? Device::KeyboardMouse : Device::Gamepad;
        return;
    }
    const auto row = static_cast<OptionRow>(focus.row);
    if (!CanStep(row, gameSettings, step)) return;
    Change(SteppedSettings(row, gameSettings, step));
    Click();
}

void OptionsMenu::Screen::Choose() {
    if (!std::exchange(focus.shown, true)) return;
    if (page == OptionsPage::Main) {
        ChooseMainRow(static_cast<OptionRow>(focus.row));
    } else {
        ChooseControlsRow(false);
    }
}

void OptionsMenu::Screen::ChooseMainRow(OptionRow row) {
    if (row == OptionRow::Back) {
        Close();
        return;
    }
    if (row == OptionRow::Controls) {
        ShowPage(OptionsPage::Controls, 0);
    } else {
        Change(CycledSettings(row, gameSettings));
    }
    Click();
}

void OptionsMenu::Screen::ChooseControlsRow(bool byClick) {
    if (focus.row == kControlsBackRow) {
        ShowPage(OptionsPage::Main, static_cast<int>(OptionRow::Controls));
    } else if (focus.row == kResetControlsRow) {
        Settings reset = gameSettings;
        reset.bindings = DefaultBindings();
        if (reset != gameSettings) Change(reset);
    } else {
        capture.emplace(static_cast<Action>(focus.row), focus.column, byClick);
        refusalSecondsLeft = 0.0f;
    }
    Click();
}

void OptionsMenu::Screen::ClickAt(Vector2 point) {
    const std::optional<OptionsFocus> target = TargetAt(point);
    if (!target) return;
    focus = *target;
    if (page == OptionsPage::Main) {
        ClickMainPage(point);
    } else {
        ChooseControlsRow(true);
    }
}

// On a value, the left half lowers it and the right half raises it; on the entry's name a
// click is ENTER.
void OptionsMenu::Screen::ClickMainPage(Vector2 point) {
    const auto row = static_cast<OptionRow>(focus.row);
    const Rectangle value = ValueArea(row);
    if (!HoldsValue(row) || !IsInside(value, point)) {
        ChooseMainRow(row);
        return;
    }
    const int step = point.x < value.x + value.width * 0.5f ? -1 : 1;
    if (CanStep(row, gameSettings, step)) Change(SteppedSettings(row, gameSettings, step));
    Click();
}

void OptionsMenu::Screen::GoBack() {
    if (page == OptionsPage::Main) {
        Close();
        return;
    }
    ShowPage(OptionsPage::Main, static_cast<int>(OptionRow::Controls));
    Click();
}

void OptionsMenu::Screen::ShowPage(OptionsPage shown, int row) {
    page = shown;
    focus = OptionsFocus{row, Device::KeyboardMouse, true};
    refusalSecondsLeft = 0.0f;
}

void OptionsMenu::Screen::Change(const Settings& settings) {
    if (changed) changed(settings);
}

// After `changed`, so that the click is heard at the new effects volume.
void OptionsMenu::Screen::Click() const {
    PlaySound(data->clickSound);
}

// `closed` may take the whole screen down with its owner: it runs from a copy, and only
// the copied sound is touched after it.
void OptionsMenu::Screen::Close() {
    open = false;
    capture.reset();
    const Sound click = data->clickSound;
    const std::function<void()> onClosed = closed;
    if (onClosed) onClosed();
    PlaySound(click);
}

std::optional<OptionsFocus> OptionsMenu::Screen::TargetAt(Vector2 point) const {
    if (page == OptionsPage::Controls) return ControlsTargetAt(point);
    const std::optional<OptionRow> row = MainRowAt(point);
    if (!row) return std::nullopt;
    return OptionsFocus{static_cast<int>(*row), Device::KeyboardMouse, true};
}

int OptionsMenu::Screen::RowCount() const {
    return page == OptionsPage::Main ? kOptionRowCount : kControlsRowCount;
}
