#pragma once

#include <string>
#include <vector>

#include "host/screen_marks.h"
#include "pc/machine.h"

namespace skel {

// Hints for the player who wants them (while hintsWanted()): at the
// player's turn the cards the rules accept are marked over the picture, and
// the screen's description (F2 with --speech) ends with them said. It stands
// in the machine's recorder's place, passing everything on, and learns of
// the turn from the prompt of each wait; it never types a key.
class HintGiver final : public InputRecorder {
  public:
    HintGiver() = default;
    ~HintGiver() override;
    HintGiver(const HintGiver&) = delete;
    HintGiver& operator=(const HintGiver&) = delete;

    void attach(Machine& machine);

    void waitBegins(Prompt prompt) override;
    void keyTaken(const std::string& key) override;
    void timeOfDayRead(int secondOfDay) override;
    void asleep() override;

  private:
    Machine* machine_ = nullptr;
    InputRecorder* passedOn_ = nullptr;
    bool atTurn_ = false;
    bool describerWrapped_ = false;
    Machine::Describer passedOnDescriber_;
};

// The places over the picture of the player's playable cards, as the game
// state stands: a bar under each card's strip.
std::vector<ScreenBox> hintMarks();

// "You can lay 5 of hearts or 8 of clubs", or that no card can be laid.
std::string hintLine();

}  // namespace skel
