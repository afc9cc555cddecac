#pragma once

#include <functional>
#include <string>

namespace skel {

// Reads an environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The user's pictures folder as the desktop names it: XDG_PICTURES_DIR from
// user-dirs.dirs (in XDG_CONFIG_HOME, else ~/.config), else the variable of
// that name, else $HOME/Pictures. Empty when there is no home to start from.
std::string picturesFolder(const EnvironmentLookup& lookup);

// Where F12 saves: the folder asked for on the command line when there is one,
// else a Skelvandrium folder in the pictures folder; empty when there is no
// pictures folder to be found (no HOME and no XDG setting), rather than
// whatever folder the game was started in.
std::string screenshotFolder(const std::string& asked, const EnvironmentLookup& lookup);

}  // namespace skel
