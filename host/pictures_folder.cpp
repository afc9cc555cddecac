/*
 * Picks a folder by trying one source after another, each consulted only when those before it gave
 * nothing. Variables come in through the lookup callback, while user-dirs.dirs is read from disk
 * line by line and its values unquoted and expanded against the home folder. Only names are put
 * together here: no folder is created or checked, and an empty string travels up as the answer for
 * none.
 */
#include "host/pictures_folder.h"

#include <fstream>
#include <optional>

namespace skel {
namespace {

// A value of user-dirs.dirs: "$HOME/rest" or an absolute "/path", quoted.
std::optional<std::string> expandUserDir(const std::string& quoted, const std::string& home) {
    // The length test refuses a lone quote, which would pass as both the first and the last
    // character.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
    std::string value = quoted.substr(1, quoted.size() - 2);
    const std::string homeWord = "$HOME";
    if (value.rfind(homeWord, 0) == 0) {
        std::string rest = value.substr(homeWord.size());
        // Only the whole word counts: "$HOME/Bilder" expands, "$HOMEWORK/x" is refused.
        if (!rest.empty() && rest.front() != '/') return std::nullopt;
        // Without this, "$HOME/Pictures" would become /Pictures in the root folder.
        if (home.empty()) return std::nullopt;
        return home + rest;
    }
    if (!value.empty() && value.front() == '/') return value;
    return std::nullopt;
}

std::optional<std::string> fromUserDirsFile(const std::string& path, const std::string& home) {
    std::ifstream in(path);
    std::string line;
    std::optional<std::string> found;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // Dropping a trailing carriage return too leaves the closing quote last, as expandUserDir
        // requires.
        std::size_t end = value.find_last_not_of(" \t\r");
        value = end == std::string::npos ? "" : value.substr(0, end + 1);
        // The file is a shell script: the last assignment wins.
        if (auto expanded = expandUserDir(value, home)) found = expanded;
    }
    return found;
}

std::string nonEmpty(const char* text) {
    // An unset variable and an empty one look the same from here on; a std::string must not be
    // built from a null pointer.
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

std::string picturesFolder(const EnvironmentLookup& lookup) {
    std::string home = nonEmpty(lookup("HOME"));
    std::string config = nonEmpty(lookup("XDG_CONFIG_HOME"));
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        if (auto folder = fromUserDirsFile(config + "/user-dirs.dirs", home)) return *folder;
    }
    std::string variable = nonEmpty(lookup("XDG_PICTURES_DIR"));
    if (!variable.empty()) return variable;
    return home.empty() ? std::string() : home + "/Pictures";
}

std::string screenshotFolder(const std::string& asked, const EnvironmentLookup& lookup) {
    if (!asked.empty()) return asked;
    std::string pictures = picturesFolder(lookup);
    return pictures.empty() ? std::string() : pictures + "/Skelvandrium";
}

}  // namespace skel
