// raylib's audio on the fake: the device, sounds and music streams. Every call is logged
// with the file it plays; a released handle or a call after CloseAudioDevice fails.
#include "FakeLedger.hpp"
#include "FakeRaylib.hpp"

using fake::state;
namespace ledger = fake::ledger;

namespace {

// Checks the handle, then logs the call with the file it was loaded from.
void LogAudio(const char* function, const rAudioBuffer* buffer, float value = 0.0f) {
    ledger::UseAudio(function, buffer);
    if (!state().recordCalls) return;
    const std::string asset = state().logStrings ? ledger::AudioPath(buffer) : "";
    state().audio.push_back(fake::AudioCall{function, asset, value, state().frame, buffer});
}

void RecordLoad(const char* function, const char* path) {
    ledger::RequireAudioDevice(function, path ? path : "");
    state().loadOrder.push_back(path ? path : "");
    ledger::Lifecycle(function, path ? path : "");
}

void RecordUnload(const char* function, const std::string& path) {
    state().unloadOrder.push_back(path);
    ledger::Lifecycle(function, path);
}

}  // namespace

void InitAudioDevice(void) {
    state().audioReady = true;
    ledger::Get().audioClosed = false;
    ledger::Lifecycle("InitAudioDevice");
}
void CloseAudioDevice(void) {
    state().audioReady = false;
    ledger::Get().audioClosed = true;
    ledger::Lifecycle("CloseAudioDevice");
}
bool IsAudioDeviceReady(void) {
    return state().audioReady;
}

Sound LoadSound(const char* fileName) {
    RecordLoad("LoadSound", fileName);
    Sound sound{};
    if (ledger::IsMissing(fileName)) return sound;
    sound.stream.buffer = ledger::MakeAudioHandle(fileName);
    sound.stream.sampleRate = 44100;
    sound.stream.sampleSize = 16;
    sound.stream.channels = 1;
    sound.frameCount = state().framelessSoundFiles.count(fileName) > 0 ? 0 : 44100;
    state().loaded.sounds++;
    return sound;
}
void UnloadSound(Sound sound) {
    RecordUnload("UnloadSound", fake::PathOf(sound));
    if (ledger::ReleaseAudio("UnloadSound", sound.stream.buffer)) state().unloaded.sounds++;
}
// An alias shares its source's samples and has a voice, and a pan, of its own. raylib
// reads the source's buffer to make it, so a source without one stops the program.
Sound LoadSoundAlias(Sound source) {
    ledger::RequireAudioDevice("LoadSoundAlias", fake::PathOf(source));
    if (source.stream.buffer == nullptr) {
        ledger::Fail("LoadSoundAlias of a sound without an audio buffer: raylib reads through it");
        return Sound{};
    }
    ledger::UseAudio("LoadSoundAlias", source.stream.buffer);
    Sound alias = source;
    alias.stream.buffer = ledger::MakeAudioHandle(fake::PathOf(source));
    state().loaded.soundAliases++;
    return alias;
}
void UnloadSoundAlias(Sound alias) {
    if (ledger::ReleaseAudio("UnloadSoundAlias", alias.stream.buffer)) {
        state().unloaded.soundAliases++;
    }
}
void SetSoundPan(Sound sound, float pan) {
    LogAudio("SetSoundPan", sound.stream.buffer, pan);
}
void SetSoundVolume(Sound sound, float volume) {
    LogAudio("SetSoundVolume", sound.stream.buffer, volume);
}
bool IsSoundValid(Sound sound) {
    return sound.frameCount > 0 && sound.stream.buffer != nullptr && sound.stream.sampleRate > 0 &&
           sound.stream.sampleSize > 0 && sound.stream.channels > 0;
}
void PlaySound(Sound sound) {
    if (sound.stream.buffer != nullptr && sound.frameCount == 0) {
        ledger::Fail("PlaySound on " + fake::PathOf(sound) +
                     ", which has no frames: raylib's audio thread divides by zero");
    }
    LogAudio("PlaySound", sound.stream.buffer);
}

Music LoadMusicStream(const char* fileName) {
    RecordLoad("LoadMusicStream", fileName);
    Music music{};
    if (ledger::IsMissing(fileName)) return music;
    music.stream.buffer = ledger::MakeAudioHandle(fileName);
    music.stream.sampleRate = 44100;
    music.stream.sampleSize = 16;
    music.stream.channels = 2;
    music.frameCount = 44100 * 2;
    music.looping = true;
    music.ctxData = music.stream.buffer;
    state().loaded.music++;
    return music;
}
// Only reads the handle's fields, as raylib does: safe on a released stream.
bool IsMusicValid(Music music) {
    return music.ctxData != nullptr && music.frameCount > 0;
}
void UnloadMusicStream(Music music) {
    RecordUnload("UnloadMusicStream", fake::PathOf(music));
    if (ledger::ReleaseAudio("UnloadMusicStream", music.stream.buffer)) state().unloaded.music++;
}
void SetMasterVolume(float volume) {
    ledger::RequireAudioDevice("SetMasterVolume", "");
    state().masterVolume = volume;
    if (state().recordCalls) {
        state().audio.push_back(fake::AudioCall{"SetMasterVolume", "", volume, state().frame});
    }
}
// As in raylib, playing starts from the beginning and clears a pause; resuming plays on
// only a stream that was paused while playing.
void PlayMusicStream(Music music) {
    LogAudio("PlayMusicStream", music.stream.buffer);
    state().pausedMusic.erase(fake::PathOf(music));
    state().playingMusic.insert(fake::PathOf(music));
}
void StopMusicStream(Music music) {
    LogAudio("StopMusicStream", music.stream.buffer);
    state().pausedMusic.erase(fake::PathOf(music));
    state().playingMusic.erase(fake::PathOf(music));
}
void PauseMusicStream(Music music) {
    LogAudio("PauseMusicStream", music.stream.buffer);
    if (state().playingMusic.erase(fake::PathOf(music)) > 0) {
        state().pausedMusic.insert(fake::PathOf(music));
    }
}
void ResumeMusicStream(Music music) {
    LogAudio("ResumeMusicStream", music.stream.buffer);
    if (state().pausedMusic.erase(fake::PathOf(music)) > 0) {
        state().playingMusic.insert(fake::PathOf(music));
    }
}
void UpdateMusicStream(Music music) {
    LogAudio("UpdateMusicStream", music.stream.buffer);
}
bool IsMusicStreamPlaying(Music music) {
    ledger::UseAudio("IsMusicStreamPlaying", music.stream.buffer);
    return state().playingMusic.count(fake::PathOf(music)) > 0;
}
void SetMusicPitch(Music music, float pitch) {
    LogAudio("SetMusicPitch", music.stream.buffer, pitch);
}
void SetMusicVolume(Music music, float volume) {
    LogAudio("SetMusicVolume", music.stream.buffer, volume);
}
