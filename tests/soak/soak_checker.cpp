/*
 * Judges a run of the game from its blocking waits. Each call to atWait first holds the state to
 * fixed ranges, then picks a check by prompt: a menu or rules wait is judged on the spot, while
 * the other waits go through checkGameWait to the totals and, if cards are in play, to the round.
 * The checks compare the new state with the prompt and state kept from the wait before, so waits
 * must arrive in order with none left out. A check answers with the first broken rule as text, and
 * an empty string means that nothing broke.
 */
#include "tests/soak/soak_checker.h"

#include <set>
#include <utility>

#include "display/hand.h"

namespace skel::soak {
namespace {

// A hand may fill both rows on the screen, 2 * 18 = 36 cards. The deal leaves 44 - 7 - 7 - 1 = 29
// cards on the pile: two hands of seven and the top card are gone from it.
constexpr int kMaxHand = 36;
constexpr int kPileAfterDeal = 29;
constexpr int kFirstRowCursorY = 49;
constexpr int kSecondRowCursorY = 104;
constexpr int kCardsPerRow = 18;

std::string num(long value) {
    return std::to_string(value);
}
std::string num(Suit suit) {
    return num(suitNumber(suit));
}
// The enum prints as its number, so a fault reads "wentOut 0" for Side::None.
std::string num(Side side) {
    return num(static_cast<int>(side));
}

// From the tally's second screen to the next deal the player's hand holds a
// copy of the computer's; in a round the two never share a card, and they are
// never both empty.
bool handsAlike(const GameState& s) {
    // Hands are compared from index 1 up to the count; what lies beyond the count is stale and
    // must not matter. Two empty hands compare as alike, which the tally needs after the computer
    // has gone out: its copied hand has no cards.
    if (s.playerCount != s.computerCount) return false;
    for (int i = 1; i <= s.playerCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (s.playerHand[at] != s.computerHand[at]) return false;
    }
    return true;
}

// One side past 99 is enough, so 99/0 plays on and 100/0 ends the game.
bool over(const GameState& s) {
    return s.playerTotal > 99 || s.computerTotal > 99;
}

// The three screens that wait for any key: the tally's two, then the result,
// the only one shown with a total past 99.
bool result(Prompt p, const GameState& s) {
    return p == Prompt::Continue && over(s);
}
bool computerHandShown(Prompt p, const GameState& s) {
    return p == Prompt::Continue && !over(s) && handsAlike(s);
}
bool yourHandShown(Prompt p, const GameState& s) {
    return p == Prompt::Continue && !over(s) && !handsAlike(s);
}

// The quit question is one prompt for two situations. Alike hands mean that the tally has already
// copied the computer's hand, so the round is over.
bool quitAfterRound(Prompt p, const GameState& s) {
    return p == Prompt::Quit && handsAlike(s);
}

// A wait of the player's turn, the questions and the help screen included.
bool inTurn(Prompt p, const GameState& s) {
    return p == Prompt::Turn || p == Prompt::Help || p == Prompt::Delay ||
           (p == Prompt::Quit && !handsAlike(s));
}

// A wait with the round's cards in play: its cards are followed.
bool roundWait(Prompt p, const GameState& s) {
    return inTurn(p, s) || p == Prompt::Suit || yourHandShown(p, s);
}

// Compares the cards and the totals only. The cursor, the settings and the last key are left out,
// so a change in those is not reported as a fault of the rules pages.
bool sameCards(const GameState& a, const GameState& b) {
    return a.cardValue == b.cardValue && a.cardSuit == b.cardSuit && a.deckOrder == b.deckOrder &&
           a.deckTop == b.deckTop && a.playerHand == b.playerHand &&
           a.playerCount == b.playerCount && a.computerHand == b.computerHand &&
           a.computerCount == b.computerCount && a.topCard == b.topCard &&
           a.suitToMatch == b.suitToMatch && a.playerTotal == b.playerTotal &&
           a.computerTotal == b.computerTotal;
}

std::string totals(int player, int computer) {
    return num(player) + "/" + num(computer);
}

}  // namespace

// The state must be the one seen at that same wait: Quit and Continue are told apart by its hands
// and totals. Naming an earlier wait therefore takes the earlier state, as previousName does.
std::string waitName(Prompt prompt, const GameState& s) {
    switch (prompt) {
        case Prompt::None:
            return "wait without a prompt";
        case Prompt::Menu:
            return "menu";
        case Prompt::Rules:
            return "rules page";
        case Prompt::Help:
            return "help screen";
        case Prompt::Turn:
            return "player's turn";
        case Prompt::Suit:
            return "suit choice";
        case Prompt::Delay:
            return "delay question";
        case Prompt::Quit:
            return quitAfterRound(prompt, s) ? "quit question after the round"
                                             : "quit question in a turn";
        case Prompt::Continue:
            if (result(prompt, s)) return "game result";
            return computerHandShown(prompt, s) ? "tally of the computer's hand"
                                                : "tally of your hand";
        case Prompt::AnotherRound:
            return "prompt for another round";
    }
    return "?";
}

// Walks hand[1..count], turning a CardId into its value through s.cardValue. A hand of a 3, an 8
// and an 11 gives 3 + 25 + 11 = 39; a count of 0 gives 0.
int handPoints(const GameState& s, const CardTable& hand, int count) {
    int points = 0;
    for (int i = 1; i <= count; ++i) {
        const int value = s.cardValue[static_cast<std::size_t>(hand[static_cast<std::size_t>(i)])];
        points += value == 8 ? 25 : value;
    }
    return points;
}

// Forgets the run but keeps the counts of games and rounds, which add up over several runs. The
// previous prompt becomes Menu so that a game may start at the first wait, and started_ stops the
// rules check from comparing with a state of the run before.
void SoakChecker::reset() {
    started_ = false;
    inGame_ = false;
    inRound_ = false;
    gameWaits_ = 0;
    previousPrompt_ = Prompt::Menu;
}

std::string SoakChecker::atWait(Prompt prompt, const GameState& s) {
    // The ranges come first because the later checks use the counts and CardIds as array indices.
    std::string fault = checkRanges(s);
    if (fault.empty()) {
        switch (prompt) {
            case Prompt::None:
                fault = "a wait that says no prompt";
                break;
            case Prompt::Menu:
                if (inGame_) fault = gameEnded(s);
                break;
            case Prompt::Rules:
                if (inGame_) {
                    // Outside a game the cards and totals must stay as the last wait left them.
                    // The first wait of a run has nothing to be compared with.
                    fault = "the rules pages show during a game";
                } else if (started_ && !sameCards(s, previous_)) {
                    fault = "the rules pages changed the cards or the totals";
                }
                break;
            default:
                fault = checkGameWait(prompt, s);
                break;
        }
    }
    // The wait is remembered even when it broke a rule. This has to come last, since the checks
    // above still read the previous prompt and state.
    started_ = true;
    previousPrompt_ = prompt;
    previous_ = s;
    return fault;
}

// Looks at one state alone, without the wait before. The counts are tested ahead of the loops that
// they bound.
std::string SoakChecker::checkRanges(const GameState& s) const {
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!within(s.playerCount, 0, kMaxHand) || !within(s.computerCount, 0, kMaxHand)) {
        return "hand counts " + num(s.playerCount) + "/" + num(s.computerCount) + " outside 0.." +
               num(kMaxHand);
    }
    if (!within(s.deckTop, 0, kPileAfterDeal)) return "deckTop " + num(s.deckTop);
    for (int i = 1; i <= s.playerCount; ++i) {
        if (!within(s.playerHand[static_cast<std::size_t>(i)], 1, kDeckSize)) {
            return "player's card " + num(i) + " is CardId " +
                   num(s.playerHand[static_cast<std::size_t>(i)]);
        }
    }
    for (int i = 1; i <= s.computerCount; ++i) {
        if (!within(s.computerHand[static_cast<std::size_t>(i)], 1, kDeckSize)) {
            return "computer's card " + num(i) + " is CardId " +
                   num(s.computerHand[static_cast<std::size_t>(i)]);
        }
    }
    // A top card of 0 passes here, as this also runs at waits where no card is laid; checkRound
    // asks for a real one.
    if (!within(s.topCard, 0, kDeckSize)) return "topCard " + num(s.topCard);
    if (!within(static_cast<int>(s.wentOut), 0, 2)) return "wentOut " + num(s.wentOut);
    if (!within(s.passCount, 0, 2)) return "passCount " + num(s.passCount);
    if (!within(s.keepTurn, 0, 1)) return "keepTurn " + num(s.keepTurn);
    // Nine settings pass: 500, 1000 and so on up to 4500. A value such as 750 is in range but
    // fails the remainder test.
    if (!within(s.delaySetting, 500, 4500) || s.delaySetting % 500 != 0) {
        return "delaySetting " + num(s.delaySetting);
    }
    return "";
}

std::string SoakChecker::checkGameWait(Prompt prompt, const GameState& s) {
    // The first wait after the menu opens a game. Its flags are set before the opening screen is
    // judged, so a game that starts on a wrong screen is still counted as started.
    if (!inGame_) {
        if (previousPrompt_ != Prompt::Menu) {
            return "the " + waitName(prompt, s) + " follows the " + previousName() +
                   " without the menu";
        }
        inGame_ = true;
        inRound_ = false;
        gameWaits_ = 0;
        ++gamesStarted_;
        // A round must be in play at once. The tally of the player's hand counts as a round wait
        // elsewhere, so it is excluded here by name.
        if (!roundWait(prompt, s) || yourHandShown(prompt, s)) {
            return "a game starts on the " + waitName(prompt, s);
        }
    }
    // The limit itself is allowed: with a bound of 50 the 51st wait is the first to fail.
    if (++gameWaits_ > maxWaitsPerGame_) {
        return "the game has not ended after " + num(maxWaitsPerGame_) + " waits";
    }
    // Totals and screen order are judged before the cards, so a tally shown out of turn is
    // reported as such. A wait without cards in play then closes the round, which makes the next
    // round wait a new deal.
    std::string fault = checkTotals(prompt, s);
    if (!fault.empty()) return fault;
    if (roundWait(prompt, s)) return checkRound(prompt, s);
    inRound_ = false;
    return "";
}

// The totals change at one place only: from the computer's hand to the
// screen after it, by the two hands' points as the tally showed them.
std::string SoakChecker::checkTotals(Prompt prompt, const GameState& s) {
    // After the menu the expected totals start from 0, whatever the last game left. Otherwise they
    // are those of the previous wait.
    const bool gameStart = previousPrompt_ == Prompt::Menu;
    int wantPlayer = gameStart ? 0 : previous_.playerTotal;
    int wantComputer = gameStart ? 0 : previous_.computerTotal;
    if (s.playerTotal < wantPlayer || s.computerTotal < wantComputer) {
        return "the totals shrank from " + totals(wantPlayer, wantComputer) + " to " +
               totals(s.playerTotal, s.computerTotal);
    }
    const Prompt before = previousPrompt_;
    auto follows = [&](bool inOrder) {
        return inOrder ? std::string()
                       : "the " + waitName(prompt, s) + " follows the " + previousName();
    };
    std::string fault;
    if (yourHandShown(prompt, s)) {
        // The points are taken while this screen stands, because the next one overwrites the
        // player's hand with the computer's. Both numbers are kept until the screen after the
        // tally adds them.
        fault = follows(inTurn(before, previous_) || before == Prompt::Suit);
        playerPoints_ = handPoints(s, s.playerHand, s.playerCount);
    } else if (computerHandShown(prompt, s)) {
        fault = follows(yourHandShown(before, previous_));
        computerPoints_ = handPoints(s, s.computerHand, s.computerCount);
    } else if (prompt == Prompt::AnotherRound || result(prompt, s)) {
        fault = follows(computerHandShown(before, previous_));
        // With 64/0 before and hands worth 64 and 0, the screen after the tally must show 128/0.
        // In the other branches the expected totals stay unchanged.
        wantPlayer += playerPoints_;
        wantComputer += computerPoints_;
    } else if (quitAfterRound(prompt, s)) {
        // The question may follow itself, so a wait that repeats it is in order.
        fault = follows(before == Prompt::AnotherRound || quitAfterRound(before, previous_));
    }
    if (!fault.empty()) return fault;
    if (s.playerTotal != wantPlayer || s.computerTotal != wantComputer) {
        return "totals " + totals(s.playerTotal, s.computerTotal) + ", expected " +
               totals(wantPlayer, wantComputer);
    }
    // Totals past 99 belong to the result screen alone: a prompt for another round at 128/0 fails
    // here although the sum is right.
    if (!result(prompt, s) && over(s)) {
        return "the " + waitName(prompt, s) + " at totals " +
               totals(s.playerTotal, s.computerTotal);
    }
    return "";
}

std::string SoakChecker::checkNewDeal(const GameState& s) const {
    std::set<int> order;
    std::set<std::pair<int, int>> faces;
    for (int i = 1; i <= kDeckSize; ++i) {
        const auto at = static_cast<std::size_t>(i);
        order.insert(s.deckOrder[at]);
        const int value = s.cardValue[at];
        const int suit = suitNumber(s.cardSuit[at]);
        if (value < 1 || value > 11 || suit < 1 || suit > 4) {
            return "CardId " + num(i) + " has the face " + num(value) + "/" + num(suit);
        }
        faces.emplace(value, suit);
    }
    // 44 distinct numbers with 1 as the lowest and 44 as the highest can only be 1..44, each once.
    if (order.size() != kDeckSize || *order.begin() != 1 || *order.rbegin() != kDeckSize) {
        return "the deck order is not a shuffle of 1..44";
    }
    // Eleven values in four suits make 44 faces, so 44 distinct ones mean that each face occurs
    // once.
    if (faces.size() != kDeckSize) return "two CardIds share a face";
    return "";
}

std::string SoakChecker::checkRound(Prompt prompt, const GameState& s) {
    // The first round wait after a wait without cards is taken as a fresh deal and checked as a
    // whole. Later waits of the round are compared with the wait before; the pile may shrink or
    // stay but not grow.
    const bool newRound = !inRound_;
    if (newRound) {
        std::string fault = checkNewDeal(s);
        if (!fault.empty()) return fault;
        ++rounds_;
    } else {
        if (s.deckOrder != previous_.deckOrder) return "the deck order changed within a round";
        if (s.cardValue != previous_.cardValue || s.cardSuit != previous_.cardSuit) {
            return "a card's face changed within a round";
        }
        if (s.deckTop > previous_.deckTop) {
            return "the pile grew from " + num(previous_.deckTop) + " to " + num(s.deckTop);
        }
    }

    // The names are indexed by Place and must keep the order of that enum.
    static const char* const kPlaceNames[] = {"the pile", "the player's hand",
                                              "the computer's hand", "the top", "out of play"};
    std::array<Place, kDeckSize + 1> now{};
    // Cards that turn up nowhere below stay Out. This is how a card covered on the table is known
    // to have left play.
    now.fill(Out);
    std::string fault;
    auto put = [&](int id, Place place) {
        const auto at = static_cast<std::size_t>(id);
        // Only the first clash is kept as the reason; later calls go on filling the table.
        if (fault.empty() && now[at] != Out) {
            fault = "CardId " + num(id) + " is both in " + kPlaceNames[now[at]] + " and in " +
                    kPlaceNames[place];
        }
        now[at] = place;
    };
    for (int p = 1; p <= s.deckTop; ++p) put(s.deckOrder[static_cast<std::size_t>(p)], Pile);
    // While the suit is chosen the eight is the top card and still stands in
    // the hand, at handPos, beyond the hand's new count.
    const bool choosing = prompt == Prompt::Suit;
    const int shownCards = choosing ? s.playerCount + 1 : s.playerCount;
    // With eight cards and the eight laid from place 2, playerCount is 7, shownCards is 8 and
    // handPos is 2. The bounds on handPos must be tested before it is used as an index.
    if (choosing && (s.handPos < 1 || s.handPos > shownCards ||
                     s.playerHand[static_cast<std::size_t>(s.handPos)] != s.topCard ||
                     s.cardValue[static_cast<std::size_t>(s.topCard)] != 8)) {
        return "the suit is chosen without the laid eight at handPos " + num(s.handPos);
    }
    for (int i = 1; i <= shownCards; ++i) {
        // The laid eight is passed over here and put on the top below; otherwise it would count as
        // being in two places.
        if (!(choosing && i == s.handPos))
            put(s.playerHand[static_cast<std::size_t>(i)], PlayerHand);
    }
    for (int i = 1; i <= s.computerCount; ++i) {
        put(s.computerHand[static_cast<std::size_t>(i)], ComputerHand);
    }
    if (s.topCard < 1) return "no top card in a round";
    put(s.topCard, Top);
    if (!fault.empty()) return fault;

    if (!newRound) {
        // Both hands share a rank: a card never passes from one to the other.
        static constexpr int kRank[] = {0, 1, 1, 2, 3};
        auto rank = [](Place place) { return kRank[place]; };
        for (int id = 1; id <= kDeckSize; ++id) {
            const Place from = places_[static_cast<std::size_t>(id)];
            const Place to = now[static_cast<std::size_t>(id)];
            if (from != to && rank(to) <= rank(from)) {
                return "CardId " + num(id) + " went from " + kPlaceNames[from] + " to " +
                       kPlaceNames[to];
            }
        }
    }
    places_ = now;
    inRound_ = true;

    if (suitNumber(s.suitToMatch) < 1 || suitNumber(s.suitToMatch) > kSuitCount) {
        return "suitToMatch " + num(s.suitToMatch);
    }
    const auto top = static_cast<std::size_t>(s.topCard);
    // An eight on top leaves the suit free, as it stands for the suit that was chosen. Any other
    // top card dictates its own.
    if (!choosing && s.cardValue[top] != 8 && s.suitToMatch != s.cardSuit[top]) {
        return "suit to match " + num(s.suitToMatch) + " under a top card of suit " +
               num(s.cardSuit[top]);
    }
    if (yourHandShown(prompt, s)) {
        // A round ends in one of two ways: a side went out and its hand is empty, or nobody did
        // and two passes were counted.
        if ((s.wentOut == Side::Player && s.playerCount != 0) ||
            (s.wentOut == Side::Computer && s.computerCount != 0) ||
            (s.wentOut == Side::None && s.passCount < 2)) {
            return "the round ended with wentOut " + num(s.wentOut) + ", passCount " +
                   num(s.passCount) + ", hands " + num(s.playerCount) + "/" + num(s.computerCount);
        }
        return "";
    }
    // While a key is awaited in play, both sides hold cards. During the suit choice the count
    // already excludes the eight, so the question is refused for a last card.
    if (s.wentOut != Side::None || s.playerCount < 1 || s.computerCount < 1) {
        return "the " + waitName(prompt, s) + " waits with wentOut " + num(s.wentOut) + ", hands " +
               num(s.playerCount) + "/" + num(s.computerCount);
    }
    return checkCursor(prompt, s);
}

std::string SoakChecker::checkCursor(Prompt prompt, const GameState& s) const {
    // The places are x = 5, 21, ..., 277 in two rows at y = 49 and 104.
    const bool onGrid = s.cursorX >= 5 && s.cursorX <= 5 + 16 * (kCardsPerRow - 1) &&
                        (s.cursorX - 5) % 16 == 0 &&
                        (s.cursorY == kFirstRowCursorY || s.cursorY == kSecondRowCursorY);
    const int position = handPositionUnderCursor(s.cursorX, s.cursorY);
    const std::string where = "the cursor at " + num(s.cursorX) + "," + num(s.cursorY);
    if (!onGrid) return where + " is off the hand's places";
    if (prompt == Prompt::Suit) {
        // The cursor must still stand where the eight was taken. The hand's count has already
        // dropped, so it cannot serve as the limit here.
        if (position != s.handPos) return where + " is not on the eight laid";
        return "";
    }
    if (position < 1 || position > s.playerCount) {
        return where + " (card " + num(position) + ") is beyond a hand of " + num(s.playerCount);
    }
    return "";
}

// Judges the end by the wait before the menu, while the last key is read from the menu's own
// state. A game counts as won once its result was shown, whichever side passed 99. A faulty end is
// still counted as finished.
std::string SoakChecker::gameEnded(const GameState& s) {
    inGame_ = false;
    inRound_ = false;
    ++gamesFinished_;
    if (result(previousPrompt_, previous_)) {
        ++gamesWon_;
        return "";
    }
    if (previousPrompt_ == Prompt::Quit) {
        ++gamesQuit_;
        if (s.lastKey != "Q") return "the game went back to the menu without a confirmed quit";
        return "";
    }
    return "the game went back to the menu from the " + previousName();
}

}  // namespace skel::soak
