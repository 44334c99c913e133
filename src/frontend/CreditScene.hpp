// The credits: the logo, the version line and the credits text over a sky that darkens
// as the scene opens. A fresh left click, ENTER, BACKSPACE or a gamepad's A or B returns
// to the main menu.
#pragma once

#include <functional>
#include <string>

#include "scene/CameraObject.hpp"
#include "scene/Scene.hpp"

class CreditScene : public Scene {
public:
    CreditScene(DefaultData& data, Texture2D logo, CameraObject* cameraObject,
                std::function<void()> backAction);

    void OnSceneEnter(Scene* previous) override;
    void Update() override;

    std::string versionText = "Velkora 1.0.0";
    // The font's licence text ships beside it as resources/Font-LICENSE.txt.
    std::string creditsText =
        " A 2D Flight Shooter Game by Marrowick\n"
        " Powered by Raylib\n"
        " Music : composed by the game's own generator\n"
        " DotGothic16 : Font by Fontworks (SIL Open Font License 1.1) \n"
        " SFX made with the game's own generator\n";
    std::function<void()> backAction;
    // The click that opened the credits is still held when they open; it must be let go
    // before a press can leave.
    bool waitForRelease = false;

private:
    void CreateBackground();
    void CreateLogo(Texture2D logo);
    void CreateLabel(const char* name, Vector2 position, const std::string& text, int fontSize,
                     Color shadow);
};
