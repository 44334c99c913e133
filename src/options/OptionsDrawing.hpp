// How the options screen looks: a dark veil over the scene, a panel with its title in the
// game's yellow, cream names, white values, and the focus as a sky-blue bar or cell; a
// cell waiting for a binding turns yellow and asks for the key or button.
#pragma once

#include <string>

#include "assets/Assets.hpp"
#include "options/BindingCapture.hpp"
#include "options/OptionsLayout.hpp"
#include "settings/Settings.hpp"

void DrawOptionsMainPage(const DefaultData& data, const Settings& settings,
                         const OptionsFocus& focus);
// `capture`: the cell waiting for a binding, if any; `refusal`: why the last binding was
// refused, shown on a wine band in place of the title (none when empty).
void DrawOptionsControlsPage(const DefaultData& data, const Settings& settings,
                             const OptionsFocus& focus, const BindingCapture* capture,
                             const std::string& refusal = {});

// What a cell shows: the codes' screen names joined by " / ", or "-" for none.
std::string CellText(const CodeList& codes);
// The largest size up to `size` at which the text fits `width`; texts never overlap their
// neighbours, whatever a settings file bound.
float FittedTextSize(const Font& font, const std::string& text, float size, float width);
