#include "assets/Assets.hpp"

#include <cstddef>
#include <initializer_list>

#include "assets/FontCheck.hpp"
#include "assets/VisiblePart.hpp"

DefaultData defaultData;
GameplayResource gameplayResource;
Music menuMusic{};
Texture2D logoTexture{};
Texture2D cloudTextures[3]{};
Rectangle cloudVisibleParts[3]{};
Shader retroShader{};
RenderTexture2D renderTarget{};

namespace {

float effectsLevel = 1.0f;

constexpr int kFontSize = 64;

constexpr const char* kFontPath = "resources/Font.ttf";

// raylib's font reader trusts every offset in the file, so a cut or damaged font would crash
// it: the file's table directory is looked at first.
bool FontFileUsable() {
    int size = 0;
    unsigned char* data = LoadFileData(kFontPath, &size);
    const bool usable = FontFileLooksSound(data, data ? static_cast<std::size_t>(size) : 0);
    UnloadFileData(data);
    return usable;
}

// Both font slots: the UI copy and the gameplay copy. A damaged font file leaves raylib's
// built-in font in both, and the game goes on.
void LoadGameFonts(GameplayResource& r) {
    if (!FontFileUsable()) {
        TraceLog(LOG_WARNING, "FONT: [%s] is missing or damaged, using the default font",
                 kFontPath);
        r.font = GetFontDefault();
        defaultData.font = GetFontDefault();
        return;
    }
    r.font = LoadFontEx(kFontPath, kFontSize, nullptr, 0);
    defaultData.font = LoadFontEx(kFontPath, kFontSize, nullptr, 0);
}

// raylib reads the source's samples to make an alias: a sound with nothing to play gets
// no voices, and its empty slots stay silent.
void LoadVoices(Sound source, Sound (&voices)[kMissileVoices]) {
    for (Sound& voice : voices) voice = IsSoundValid(source) ? LoadSoundAlias(source) : Sound{};
}

void UnloadVoice(Sound voice) {
    if (voice.stream.buffer != nullptr) UnloadSoundAlias(voice);
}

// A sound file cut short can decode to no frames at all. raylib still gives such a sound an
// audio buffer, and playing it divides by zero on the audio thread: it is released at once
// and its slot left empty, which every sound call takes as silence.
Sound LoadPlayableSound(const char* path) {
    const Sound sound = LoadSound(path);
    if (sound.stream.buffer == nullptr || IsSoundValid(sound)) return sound;
    TraceLog(LOG_WARNING, "SOUND: [%s] has nothing to play, it stays silent", path);
    UnloadSound(sound);
    return Sound{};
}

void LoadFirstSounds(GameplayResource& r) {
    r.hitSound = LoadPlayableSound("resources/hit.ogg");
    r.randomSound = LoadPlayableSound("resources/random.ogg");
    r.clashSound = LoadPlayableSound("resources/clash.ogg");
    r.launchedSound = LoadPlayableSound("resources/launched.ogg");
    r.boomSmallSound = LoadPlayableSound("resources/boom_small.ogg");
}

void LoadEntityTextures(GameplayResource& r) {
    r.fighterTextures[0] = LoadTexture("resources/fighter1.png");
    r.fighterTextures[1] = LoadTexture("resources/fighter2.png");
    r.fighterTextures[2] = LoadTexture("resources/fighter3.png");
    r.missileTexture = LoadTexture("resources/missile.png");
    r.enemyFighterTexture = LoadTexture("resources/fighter_enemy.png");
    r.controlTexture = LoadTexture("resources/control.png");
    r.gamepadControlTexture = LoadTexture("resources/control_gamepad.png");
    r.targetCruiserTexture = LoadTexture("resources/target_cruiser.png");
    r.targetAwacsTexture = LoadTexture("resources/target_awacs.png");
    r.bulletTexture = LoadTexture("resources/bullet.png");
}

void LoadFlareAndLoops(GameplayResource& r) {
    r.flareSound = LoadPlayableSound("resources/flare.ogg");
    r.fighterUITexture = LoadTexture("resources/fighter_ui.png");
    r.flareParticleTexture = LoadTexture("resources/flare_particle.png");
    r.flareUITexture = LoadTexture("resources/flare_ui.png");
    r.engineMusic = LoadMusicStream("resources/fighter_engine.ogg");
    r.gunMusic = LoadMusicStream("resources/gun.ogg");
}

void LoadAlertSounds(GameplayResource& r) {
    r.alertSound = LoadPlayableSound("resources/alert.ogg");
    r.beepSound = LoadPlayableSound("resources/beep.ogg");
    r.enterSound = LoadPlayableSound("resources/enter.ogg");
    r.largeExplosionSound = LoadPlayableSound("resources/large_explosion.ogg");
    r.targetDestroyedSound = LoadPlayableSound("resources/target_destroyed.ogg");
    r.scoringSound = LoadPlayableSound("resources/scoring.ogg");
    r.newHiscoreSound = LoadPlayableSound("resources/new_hiscore.ogg");
}

void LoadTargetHitSounds(GameplayResource& r) {
    r.targetHitSounds[0] = LoadPlayableSound("resources/target_hit1.ogg");
    r.targetHitSounds[1] = LoadPlayableSound("resources/target_hit2.ogg");
    r.targetHitSounds[2] = LoadPlayableSound("resources/target_hit3.ogg");
    r.targetHitSounds[3] = LoadPlayableSound("resources/target_hit4.ogg");
}

void LoadMissileVoices(GameplayResource& r) {
    LoadVoices(r.launchedSound, r.launchedVoices);
    LoadVoices(r.boomSmallSound, r.boomSmallVoices);
}

void UnloadSounds() {
    const GameplayResource& r = gameplayResource;
    // The voices go before the sounds whose samples they play.
    for (Sound voice : r.launchedVoices) UnloadVoice(voice);
    for (Sound voice : r.boomSmallVoices) UnloadVoice(voice);
    UnloadSound(defaultData.clickSound);
    for (Sound sound : {r.hitSound, r.randomSound, r.clashSound, r.launchedSound, r.boomSmallSound,
                        r.alertSound, r.beepSound, r.enterSound, r.largeExplosionSound,
                        r.flareSound, r.targetDestroyedSound, r.scoringSound, r.newHiscoreSound}) {
        UnloadSound(sound);
    }
    for (Sound sound : r.targetHitSounds) UnloadSound(sound);
}

void UnloadTextures() {
    const GameplayResource& r = gameplayResource;
    for (Texture2D texture :
         {r.controlTexture, r.gamepadControlTexture, logoTexture, defaultData.buttonTexture,
          r.targetCruiserTexture, r.targetAwacsTexture, r.bulletTexture, r.enemyFighterTexture,
          r.flareParticleTexture, r.flareUITexture, r.fighterUITexture}) {
        UnloadTexture(texture);
    }
    for (Texture2D texture : r.fighterTextures) UnloadTexture(texture);
    UnloadTexture(r.missileTexture);
    for (Texture2D texture : cloudTextures) UnloadTexture(texture);
}

// Every sound the game plays, the voices included: raylib gives an alias the volume its
// source had when the alias was made, and from then on a volume of its own.
template <class Visit>
void ForEachSound(Visit visit) {
    GameplayResource& r = gameplayResource;
    for (Sound sound :
         {defaultData.clickSound, r.hitSound, r.randomSound, r.clashSound, r.launchedSound,
          r.boomSmallSound, r.alertSound, r.beepSound, r.enterSound, r.largeExplosionSound,
          r.flareSound, r.targetDestroyedSound, r.scoringSound, r.newHiscoreSound}) {
        visit(sound);
    }
    for (Sound sound : r.targetHitSounds) visit(sound);
    for (Sound voice : r.launchedVoices) visit(voice);
    for (Sound voice : r.boomSmallVoices) visit(voice);
}

void SetStreamVolume(Music stream, float level) {
    if (IsMusicValid(stream)) SetMusicVolume(stream, level);
}

// Released handles would still look valid (a music stream keeps its context pointer), so
// a frame run after shutdown would touch freed memory; empty slots make it harmless. The
// effects level goes back to full with them, as the next start-up finds it.
void ForgetReleasedHandles() {
    defaultData = DefaultData{};
    gameplayResource = GameplayResource{};
    menuMusic = Music{};
    logoTexture = Texture2D{};
    for (Texture2D& texture : cloudTextures) texture = Texture2D{};
    for (Rectangle& part : cloudVisibleParts) part = Rectangle{};
    retroShader = Shader{};
    renderTarget = RenderTexture2D{};
    effectsLevel = 1.0f;
}

// Each cloud picture is read once more as an image, to find the part of it that shows.
void LoadClouds() {
    const char* paths[3] = {"resources/cloud1.png", "resources/cloud2.png", "resources/cloud3.png"};
    for (int i = 0; i < 3; ++i) {
        cloudTextures[i] = LoadTexture(paths[i]);
        const Image image = LoadImage(paths[i]);
        cloudVisibleParts[i] =
            image.width == cloudTextures[i].width && image.height == cloudTextures[i].height
                ? VisiblePart(image)
                : Rectangle{0.0f, 0.0f, static_cast<float>(cloudTextures[i].width),
                            static_cast<float>(cloudTextures[i].height)};
        UnloadImage(image);
    }
}

}  // namespace

void LoadAssets() {
    GameplayResource& r = gameplayResource;
    LoadFirstSounds(r);
    LoadEntityTextures(r);
    LoadFlareAndLoops(r);
    LoadAlertSounds(r);
    LoadGameFonts(r);
    defaultData.clickSound = LoadPlayableSound("resources/click.ogg");
    defaultData.buttonTexture = LoadTexture("resources/button.png");
    menuMusic = LoadMusicStream("resources/wave.ogg");
    logoTexture = LoadTexture("resources/logo.png");
    LoadClouds();
    LoadTargetHitSounds(r);
    LoadMissileVoices(r);
    r.music = LoadMusicStream("resources/music.ogg");
    retroShader = LoadShader(nullptr, "resources/retro_screen.fs");
    // The UI font stays crisp when scaled; the gameplay copy keeps raylib's default filter.
    SetTextureFilter(defaultData.font.texture, TEXTURE_FILTER_POINT);
}

void UnloadAssets() {
    UnloadMusicStream(menuMusic);
    UnloadSounds();
    UnloadFont(defaultData.font);  // raylib leaves its built-in font alone
    UnloadMusicStream(gameplayResource.engineMusic);
    UnloadMusicStream(gameplayResource.gunMusic);
    UnloadMusicStream(gameplayResource.music);
    UnloadTextures();
    UnloadFont(gameplayResource.font);
    UnloadShader(retroShader);
    UnloadRenderTexture(renderTarget);
    ForgetReleasedHandles();
}

void SetMusicLevel(float level) {
    SetStreamVolume(menuMusic, level);
    SetStreamVolume(gameplayResource.music, level);
}

void SetEffectsLevel(float level) {
    effectsLevel = level;
    ForEachSound([level](Sound sound) {
        if (sound.stream.buffer != nullptr) SetSoundVolume(sound, level);
    });
    // The engine and the gun are loops streamed like music, but they are the fighter's sound.
    SetStreamVolume(gameplayResource.engineMusic, level);
    SetStreamVolume(gameplayResource.gunMusic, level);
}

float EffectsLevel() {
    return effectsLevel;
}
