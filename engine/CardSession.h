#pragma once
// Which card the window mixes. The user's choice is remembered by the
// card's ALSA id, so that a card found under another number (a USB card
// plugged in elsewhere, another card added) is still the one chosen; a card
// that went is looked for by that id until it answers again.

#include <cstdint>
#include <string>
#include <vector>

struct ListedCard {
    int32_t card = 0;
    std::string id;
    std::string name;
};

// How a card is named where another card has the same name: %1 its name,
// %2 its number, %3 its id. The menu hands in this pattern in the window's
// language.
inline constexpr char NamesakeCaption[] = "%1 (card %2, %3)";

// The menu's texts for the cards, in their order: each card by its name,
// and where another card has the same name, with its number and id.
std::vector<std::string> CardCaptions(const std::vector<ListedCard>& cards,
                                      const std::string& namesake = NamesakeCaption);

// Whether the environment names the one card to mix (KORBELLO_CTL): the
// choice then counts for nothing in that run, and is not changed by it.
bool CardFixedByEnvironment();

struct CardChoice {
    int32_t card = 0;
    std::string caption;
    bool inUse = false;
};

class CardSession {
public:
    // The card to use at start: with a fixed card or no choice, card 0;
    // else the card whose id is chosenId, or none while no card has it.
    void Start(const std::string& chosenId, bool fixedCard);

    // The card in use; -1 while the chosen card was never found.
    int32_t Card() const { return card_; }
    bool Absent() const { return card_ < 0; }
    // The card in use by its id (its device name until it has told one);
    // the chosen one's while it is absent.
    std::string CardId() const;
    // What the card said of itself at its last enquiry.
    void Identified(int32_t card, const std::string& id);

    // The card in use as the window's title names it, on a machine with
    // more than one card (else empty): by its name, or by its id where
    // another card has the same name (the virtual card's blocks).
    std::string TitleName() const;

    // Every card the machine has now, as the card that answers tells it;
    // a card that does not answer is left out, unless it is the one in use.
    std::vector<CardChoice> Choices(const std::string& namesake = NamesakeCaption) const;
    // The user turns to card; its id, which the settings keep.
    std::string Choose(int32_t card);

    // The card in use went, or was never found: true once a card of its id
    // answers again, in its own slot or another, which is then in use.
    bool LookForCard();

private:
    int32_t card_ = 0;
    std::string id_;

    bool Answers(int32_t card) const;
    void Find(const std::string& id);
};
