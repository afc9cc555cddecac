/*
 * Translates host keys and pad buttons through the player's remapping before they take effect.
 * Keys are looked up by name in a table inverted once at construction; pad presses search their
 * table by value and are then forwarded or dropped.
 */
#include "host/key_remap.h"

#include <cctype>
#include <utility>

#include "host/settings.h"

namespace skel {

KeyRemap::KeyRemap(std::map<std::string, std::string> keys) : keys_(std::move(keys)) {
    for (const auto& [gameKey, hostKey] : keys_) gameKeyOfHostKey_[hostKey] = gameKey;
}

std::string KeyRemap::gameKeyFor(const std::string& hostKeyText) const {
    if (keys_.empty()) return hostKeyText;
    std::string name = keyNameOf(hostKeyText);
    if (name.empty()) return hostKeyText;
    // Looked up before the check for a displaced key, so that a swap works: with D = K and K = D,
    // each types the other.
    if (auto given = gameKeyOfHostKey_.find(name); given != gameKeyOfHostKey_.end()) {
        std::string text = keyTextOf(given->second);
        bool lower = hostKeyText.size() == 1 &&
                     std::islower(static_cast<unsigned char>(hostKeyText[0])) != 0;
        if (lower && text.size() == 1) {
            text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        }
        return text;
    }
    if (keys_.contains(name)) return "";
    return hostKeyText;
}

std::optional<PadButton> PadRemap::buttonFor(PadButton pressed) const {
    for (const auto& [button, by] : pad_) {
        if (by == pressed) return button;
    }
    // With A = B, B does A's part and A does nothing, unless A was itself given to another button.
    if (pad_.contains(pressed)) return std::nullopt;
    return pressed;
}

void RemappedPadSink::padPressed(const PadEvent& event) {
    std::optional<PadButton> button = remap_.buttonFor(event.button);
    delivered_ = button.has_value();
    if (button) sink_.padPressed(PadEvent{*button});
}

}  // namespace skel
