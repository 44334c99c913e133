// Every picture, sound, music stream, font and the screen shader, loaded once at start-up
// into fixed slots and released once at shutdown. Everyone else keeps handle copies and
// never unloads them.
#pragma once

#include <raylib.h>

// What every front-end element needs: the UI font, the click sound and the button picture.
struct DefaultData {
    Font font{};
    Sound clickSound{};
    Texture2D buttonTexture{};
};

// As many as missiles can fly at once.
inline constexpr int kMissileVoices = 5;

// Everything a run of the game uses. Holders rely on this member order.
struct GameplayResource {
    Texture2D fighterTextures[3]{};  // level flight, slight bank, hard bank
    Texture2D missileTexture{};
    Texture2D enemyFighterTexture{};
    Texture2D controlTexture{};
    Texture2D gamepadControlTexture{};  // the same card for a player on a gamepad
    Texture2D targetCruiserTexture{};
    Texture2D targetAwacsTexture{};
    Texture2D bulletTexture{};
    Texture2D flareParticleTexture{};
    Texture2D flareUITexture{};
    Texture2D fighterUITexture{};
    Music engineMusic{};  // engine and gun are loops whose pitch the fighter varies
    Music gunMusic{};
    Sound hitSound{};
    Sound randomSound{};
    Sound clashSound{};
    Sound launchedSound{};
    Sound boomSmallSound{};
    Sound alertSound{};
    Sound beepSound{};
    Sound enterSound{};
    Sound largeExplosionSound{};
    Sound flareSound{};
    Sound targetDestroyedSound{};
    Sound scoringSound{};
    Sound newHiscoreSound{};
    Sound targetHitSounds[4]{};
    Music music{};
    Font font{};  // a second copy of the UI font, left with raylib's default filter
    // Voices of the missiles' launch and explosion sounds: aliases sharing the samples, each
    // with a pan of its own, so that missiles on both sides are heard each from its side.
    // Empty when their sound has nothing to play.
    Sound launchedVoices[kMissileVoices]{};
    Sound boomSmallVoices[kMissileVoices]{};
};

extern DefaultData defaultData;
extern GameplayResource gameplayResource;
extern Music menuMusic;
extern Texture2D logoTexture;
extern Texture2D cloudTextures[3];
extern Rectangle cloudVisibleParts[3];  // the texels of each cloud that show anything
extern Shader retroShader;
extern RenderTexture2D renderTarget;  // created by InitGame, released with the assets

// Fills every slot but renderTarget. Paths are relative to the working directory, which
// InitGame has moved to the executable's folder. A missing file leaves whatever raylib
// returns in its slot, with two exceptions that would stop the program: a damaged font
// gives raylib's built-in one, and a sound with nothing to play leaves its slot empty.
void LoadAssets();

// Releases every slot, renderTarget included, after everything holding copies is gone.
void UnloadAssets();

// The player's two volumes, 0 to 1: the music (the menu's and the run's), and the effects
// (every sound, the missiles' voices, the fighter's engine and gun loops). Each sets the
// volume of every loaded handle of its kind.
void SetMusicLevel(float level);
void SetEffectsLevel(float level);
// What a sound whose volume changes as it plays (the engine rising on the fly-in) is
// multiplied by.
float EffectsLevel();
