#include "comforts/hints_shown.h"

#include <utility>

#include "comforts/narration.h"
#include "display/hand.h"
#include "engine/hints.h"
#include "state/game_state.h"

namespace skel {
namespace {

// The bar's height and its gap below the card: the rows of the hand stand
// eight pixels apart.
constexpr int kMarkGap = 1;
constexpr int kMarkHeight = 3;

}  // namespace

std::vector<ScreenBox> hintMarks() {
    std::vector<ScreenBox> marks;
    for (int position : playableCards(gs)) {
        HandCardPlace place = handCardPlace(position, gs.playerCount);
        if (place.width == 0) continue;
        marks.push_back(ScreenBox{place.x + 1, place.y + place.height + kMarkGap, place.width - 2,
                                  kMarkHeight});
    }
    return marks;
}

std::string hintLine() {
    std::vector<int> positions = playableCards(gs);
    if (positions.empty()) return "No card can be laid: draw with D";
    std::string line = "You can lay ";
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i > 0) line += i + 1 == positions.size() ? " or " : ", ";
        line += cardName(gs.playerHand[static_cast<std::size_t>(positions[i])]);
    }
    return line;
}

// The machine, when it outlives the giver, gets back what the giver stood in
// for. (A giver kept to the program's end outlives the machine.)
HintGiver::~HintGiver() {
    if (machine_ == nullptr || !hasMachine() || &machine() != machine_) return;
    setScreenMarks({});
    if (machine_->recorder() == this) machine_->setRecorder(passedOn_);
    if (describerWrapped_) machine_->setDescriber(passedOnDescriber_);
}

void HintGiver::attach(Machine& machine) {
    machine_ = &machine;
    passedOn_ = machine.recorder();
    machine.setRecorder(this);
    atTurn_ = false;
    describerWrapped_ = false;
    setScreenMarks({});
}

void HintGiver::waitBegins(Prompt prompt) {
    // The description at the player's turn ends with the hint. The run's
    // comforts put their describer in place before the first wait.
    if (!describerWrapped_) {
        describerWrapped_ = true;
        passedOnDescriber_ = machine_->describer();
        machine_->setDescriber([this] {
            std::vector<std::string> lines =
                passedOnDescriber_ ? passedOnDescriber_() : std::vector<std::string>{};
            if (atTurn_) lines.push_back(hintLine());
            return lines;
        });
    }
    atTurn_ = prompt == Prompt::Turn && hintsWanted();
    setScreenMarks(atTurn_ ? hintMarks() : std::vector<ScreenBox>{});
    if (passedOn_ != nullptr) passedOn_->waitBegins(prompt);
}

void HintGiver::keyTaken(const std::string& key) {
    setScreenMarks({});
    if (passedOn_ != nullptr) passedOn_->keyTaken(key);
}

void HintGiver::asleep() {
    if (passedOn_ != nullptr) passedOn_->asleep();
}

void HintGiver::timeOfDayRead(int secondOfDay) {
    if (passedOn_ != nullptr) passedOn_->timeOfDayRead(secondOfDay);
}

}  // namespace skel
