#pragma once

#include <map>
#include <optional>
#include <string>

#include "pc/backend.h"

namespace skel {

// The player's own keys, in front of what the host's keys and pad buttons
// mean anyway: a host key given to a game key types that game key, and the
// key that typed it before types nothing while it is taken. The tables behind
// (which host key types which PC key, what a pad button does at each prompt)
// stay as they are; only which key or button reaches them changes.
class KeyRemap {
  public:
    KeyRemap() = default;
    // Game key name to the name of the host key that types it ("D" = "K").
    explicit KeyRemap(std::map<std::string, std::string> keys);

    // The key text the game gets for the key text a host key types by
    // itself, or "" when that key types nothing now. A letter keeps the case
    // it was typed in.
    std::string gameKeyFor(const std::string& hostKeyText) const;

  private:
    std::map<std::string, std::string> gameKeyOfHostKey_;  // key names
    std::map<std::string, std::string> keys_;
};

class PadRemap {
  public:
    PadRemap() = default;
    // A button to the button that does its part instead (A = B: B does A's).
    explicit PadRemap(std::map<PadButton, PadButton> pad) : pad_(std::move(pad)) {}

    // The button whose part the pressed one does, or nothing.
    std::optional<PadButton> buttonFor(PadButton pressed) const;

  private:
    std::map<PadButton, PadButton> pad_;
};

// Hands everything to the sink it wraps, each pad press through the pad's
// remapping.
class RemappedPadSink final : public KeySink {
  public:
    RemappedPadSink(KeySink& sink, const PadRemap& remap) : sink_(sink), remap_(remap) {}
    void keyTyped(const std::string& keyText) override { sink_.keyTyped(keyText); }
    void pointerPressed(const PointerEvent& event) override { sink_.pointerPressed(event); }
    void padPressed(const PadEvent& event) override;
    void quitRequested() override { sink_.quitRequested(); }
    void describeRequested() override { sink_.describeRequested(); }
    void silenceRequested() override { sink_.silenceRequested(); }
    std::vector<std::string> screenDescription() override { return sink_.screenDescription(); }
    // Whether the last press reached the sink.
    bool delivered() const { return delivered_; }

  private:
    KeySink& sink_;
    const PadRemap& remap_;
    bool delivered_ = false;
};

}  // namespace skel
