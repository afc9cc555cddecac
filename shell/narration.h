#pragma once

#include <string>
#include <vector>

#include "game_events.h"
#include "suit.h"

namespace skel {

// The spoken description of the game: short lines made from the game state
// and the screen's texts as the game runs, handed to the machine (which keeps
// them for the trace and passes them to the backend), and a description of
// the screen now shown that the player can ask for again. It only reads.
class Narrator final : public GameEvents {
  public:
    std::vector<std::string> describeScreen() const;

    void viewShown(View view) override;
    void messageLineChanged() override;
    void tuneStarts(Tune tune) override;
    void roundStarts() override;
    void playerTurnBegins() override;
    void cursorMoved() override;
    void playerLaid() override;
    void suitChoiceBegins() override;
    void suitStepped() override;
    void suitChosen() override;
    void playerDrew() override;
    void pileExhausted() override;
    void computerTurnBegins() override;
    void computerLaid() override;
    void computerNamedSuit() override;
    void computerDrew() override;
    void delayAnswered() override;
    void quitAnswered() override;

  private:
    void say(const std::string& line, bool aboutCursor = false);

    View view_ = View::Menu;
    bool viewKnown_ = false;
    // Row 25 as last said (or seen blank), so that a text is said once.
    std::string lastMessage_;
};

// Card names as the card art draws them: "5 of diamonds".
std::string suitName(Suit suit);
std::string cardName(int cardId);

// A line of the screen text with everything that is not plain text (frame
// lines, box characters, pictures) dropped, blanks collapsed and trimmed.
std::string readableText(const std::string& screenLine);

// Makes the narrator the game's listener and the machine's describer.
void installNarration();

}  // namespace skel
