// Plans a whole game played by the mouse alone and prints it for the window
// test to click: the game runs here on a machine whose only input is pointer
// events, chosen from what the screen shows, turned into keys by the same
// mapping the window uses.
//
//   click_plan HH:MM:SS
//   click_plan --point NAME
//
// Prints one line "x y button" a click, in the coordinates of a --scale 2
// window (button 1 left, 3 right, 5 wheel down), then a line "keys: SCRIPT"
// with the keys the clicks became before the last one, and "last: SCRIPT"
// with the keys of the last one. With --point, prints the screen pixel "x y"
// in the middle of the named text (menu-2, q-quit, quit-yes, quit-no).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "comforts/pointer_keys.h"
#include "display/table.h"
#include "engine/rules.h"
#include "host/picture_scaler.h"
#include "host/run_options.h"
#include "pc/backend.h"
#include "pc/key_script.h"
#include "pc/machine.h"
#include "screens/dialogs.h"
#include "screens/startup.h"
#include "state/game_state.h"
#include "tests/support/headless_machine.h"

namespace {

using skel::gs;
using skel::PointerButton;
using skel::PointerEvent;
using skel::Prompt;

std::string scriptName(const std::string& key) {
    return skel::keyNameFromText(key);
}

bool playable(int card) {
    return gs.cardValue[card] == skel::kWildValue ||
           skel::matchesTop(skel::CardFace{gs.cardValue[card], gs.cardSuit[card]},
                            gs.cardValue[gs.topCard], gs.suitToMatch);
}

// The middle of the visible part of a hand position's card.
PointerEvent onCard(int position) {
    int row = position > 18 ? 2 : 1;
    int column = position - 18 * (row - 1);
    bool whole = position == gs.playerCount || column == 18;
    return PointerEvent{16 * column - 15 + (whole ? 20 : 8), 55 * row - 45 + 23,
                        PointerButton::Left};
}

// The middle of a text, wherever its printer puts it.
PointerEvent middleOf(const skel::TextPlace& place) {
    return PointerEvent{8 * (place.column - 1) + 4 * static_cast<int>(place.text.size()),
                        8 * (place.row - 1) + 4, PointerButton::Left};
}

// The texts the window test clicks by name, besides the plan.
std::optional<skel::TextPlace> namedText(const std::string& name) {
    if (name == "menu-2") return skel::kMenuChoices[1];
    if (name == "q-quit") return skel::kQuitWordOnTable;
    if (name == "quit-yes") return skel::kQuitYes;
    if (name == "quit-no") return skel::kQuitNo;
    return std::nullopt;
}

// The player: a wheel step first; then lays the first card that matches
// (an eight only when nothing else does) until three are laid, stepping the
// suit once on the box after an eight; then draws the whole pile and passes,
// so the round ends with a full hand and the game with it.
class ClickPlayer final : public skel::Backend {
  public:
    void present(const skel::Screen&) override {}
    void pollInput(skel::KeySink&) override {}
    void waitInput(skel::KeySink& sink, double) override {
        Prompt waiting = skel::machine().prompt();
        PointerEvent event = choose(waiting);
        std::vector<std::string> keys = skel::keysForPointer(
            waiting, skel::HandView{gs.playerCount, gs.cursorX, gs.cursorY}, event);
        if (keys.empty()) {
            std::fprintf(stderr, "click_plan: the click means nothing here\n");
            std::exit(1);
        }
        std::string script;
        for (const std::string& key : keys) script += " " + scriptName(key);
        keysBefore_ += lastKeys_;
        lastKeys_ = script;
        clicks_.push_back(event);
        sink.pointerPressed(event);
    }
    double nowMs() override { return clockMs_; }
    void pause(skel::KeySink&, double durationMs) override { clockMs_ += durationMs; }
    void playTone(skel::KeySink&, int, double durationMs) override { clockMs_ += durationMs; }
    bool isHeadless() const override { return false; }

  private:
    PointerEvent choose(Prompt waiting) {
        switch (waiting) {
            case Prompt::Menu:
                if (menus_++ > 0) finish();
                return middleOf(skel::kMenuChoices[1]);
            case Prompt::Turn:
                return turn();
            case Prompt::Suit:
                return suitSteps_++ == 0 ? PointerEvent{154, 155, PointerButton::Left}
                                         : PointerEvent{250, 150, PointerButton::Left};
            case Prompt::Rules:
            case Prompt::Help:
            case Prompt::Continue:
            case Prompt::AnotherRound:
                return PointerEvent{160, 100, PointerButton::Left};
            case Prompt::None:
            case Prompt::Quit:
            case Prompt::Delay:
                break;
        }
        std::fprintf(stderr, "click_plan: nothing to click on this screen\n");
        std::exit(1);
    }

    PointerEvent turn() {
        if (!wheeled_) {
            wheeled_ = true;
            return PointerEvent{200, 150, PointerButton::WheelDown};
        }
        int target = 0;
        for (int p = 1; p <= gs.playerCount && target == 0 && laid_ < 3; ++p) {
            if (gs.cardValue[gs.playerHand[p]] != 8 && playable(gs.playerHand[p])) target = p;
        }
        for (int p = 1; p <= gs.playerCount && target == 0 && laid_ < 3; ++p) {
            if (playable(gs.playerHand[p])) target = p;
        }
        if (target == 0) return PointerEvent{200, 150, PointerButton::Right};
        ++laid_;
        suitSteps_ = 0;
        return onCard(target);
    }

    // Window pixels of a --scale 2 window that show each screen pixel.
    [[noreturn]] void finish() {
        skel::PictureScaler scaler(skel::WindowScaling::Sharp, 640, 480);
        const skel::PictureRect& rect = scaler.rect();
        for (const PointerEvent& event : clicks_) {
            int button = event.button == PointerButton::Left    ? 1
                         : event.button == PointerButton::Right ? 3
                                                                : 5;
            std::printf("%d %d %d\n", (2 * event.x + 1) * rect.width / 640,
                        (2 * event.y + 1) * rect.height / 400, button);
        }
        std::printf("keys:%s\nlast:%s\n", keysBefore_.c_str(), lastKeys_.c_str());
        std::exit(0);
    }

    double clockMs_ = 0;
    int menus_ = 0;
    bool wheeled_ = false;
    int laid_ = 0;
    int suitSteps_ = 0;
    std::vector<PointerEvent> clicks_;
    std::string keysBefore_;
    std::string lastKeys_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--point") {
        std::optional<skel::TextPlace> place = namedText(argv[2]);
        if (!place) {
            std::fprintf(stderr, "click_plan: no text named %s\n", argv[2]);
            return 2;
        }
        PointerEvent middle = middleOf(*place);
        std::printf("%d %d\n", middle.x, middle.y);
        return 0;
    }
    std::optional<int> start = argc == 2 ? skel::parseTimeOfDay(argv[1]) : std::nullopt;
    if (!start) {
        std::fprintf(stderr, "usage: click_plan HH:MM:SS\n");
        return 2;
    }
    skel::testing::TestMachine().startingAt(start).installOn(std::make_unique<ClickPlayer>());
    skel::wireRun(skel::machine(), {.narration = false, .padKeys = false});
    skel::startUp();
    skel::mainMenu();
}
