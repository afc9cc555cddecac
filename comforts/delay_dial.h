#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/key_caps.h"
#include "pc/backend.h"
#include "pc/prompt.h"

namespace skel {

class Machine;

// At the delay question the wheel and the pad's directions step a digit that
// the window and the page show over the question's own, without answering:
// the game is told only the digit taken, by A, Enter or a click, as a player
// would type it. A dial belongs to one wait: the next question starts again
// from the game's digit.
class DelayDial {
  public:
    // The digit shown at the wait: the one stepped to in it, else the game's.
    int shown(std::uint64_t wait, int gameDigit) const;
    // The digit stepped to in the wait, if the dial was stepped in it.
    std::optional<int> stepped(std::uint64_t wait) const;
    // One step (+1 or -1) from the digit shown, kept within 1 to 9; returns
    // whether the digit shown changed.
    bool step(std::uint64_t wait, int gameDigit, int by);

  private:
    std::optional<std::uint64_t> wait_;
    int digit_ = 0;
};

// The step an event makes at the prompt: +1 for a wheel step up or the pad's
// Up or Right, -1 for a wheel step down or Down or Left, at the delay
// question only; 0 for every other event.
int dialStep(Prompt prompt, const PointerEvent& event);
int dialStep(Prompt prompt, PadButton button);

// The key Enter, typed at the delay question with the dial stepped, is the
// digit shown; every other key is itself.
std::vector<std::string> keysForTyped(Prompt prompt, const std::optional<int>& stepped,
                                      const std::string& key);

// The run's dial, made afresh by installDelayDial.
DelayDial& delayDial();
// The digit the dial shows now, for the window and the page: the digit
// stepped to at the delay question the machine waits at, over the question's
// own digit; none when the dial has not been stepped in this wait.
std::optional<ShownChoice> shownDelayDigit();

// A fresh dial for the machine, and Enter read through it. The pointer's and
// the pad's keys step it (installPointerKeys, installPadKeys).
void installDelayDial(Machine& machine);
// Steps the machine's dial, and says the new digit where speech is heard;
// returns whether it moved.
bool stepDelayDial(Machine& machine, int by);

}  // namespace skel
