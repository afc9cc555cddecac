#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/key_caps.h"
#include "host/settings.h"
#include "host/window_scaling.h"
#include "pc/backend.h"

namespace skel {

struct WindowOptions {
    bool fullScreen = true;
    int scale = 0;  // window size: scale x 320 by scale x 240; 0 picks one that fits the desktop
    std::string screenshotDir;  // F12's folder; empty: the user's pictures folder
    WindowScaling scaling = WindowScaling::Sharp;
    // The tones' captions, in the title and over or beside the picture.
    bool captions = true;
    // The tones' loudness, 0 to 10 (as they always were), and mute; the
    // game's own sound setting stays the game's.
    int volume = 10;
    bool muted = false;
    // The settings panel's (F9): the settings of this run and those kept in
    // the file at settingsPath, which the panel writes back as they change;
    // no path, no file. The run's keys and pad buttons are remapped as the
    // run's settings say.
    Settings settings;
    Settings keptSettings;
    std::string settingsPath;
    // What the panel says, with speech; the speech's rate and volume to
    // send to the speech service; and speech turned on or off at once. Any
    // may be empty.
    std::function<void(const std::string&)> say;
    std::function<void(std::optional<int>, std::optional<int>)> setVoice;
    std::function<void(bool)> setSpeech;
    // Called when the display has gone, just before the run ends with exit
    // 1; it must not touch the display.
    void (*onLostDisplay)() = nullptr;
    // The key caps of each prompt, for a player with only a pointer; none
    // when not given.
    PromptCapsFor keyCaps = nullptr;
    // The statistics panel's lines (F7), read when it opens; no panel when
    // not given.
    std::function<std::vector<std::string>()> statistics;
};

// The real window, keyboard and speaker. Returns nothing, with the reason in
// error, when no window can be opened.
std::unique_ptr<Backend> makeSdlBackend(const WindowOptions& options, std::string& error);

}  // namespace skel
