#pragma once
// A card that goes costs the user its questions once a run: a USB device
// that comes and goes every second would otherwise ask again and again,
// and one stray answer could end the mixer. Once the card has come back,
// its later losses are only logged, and the notice says the card is not
// available.

#include <set>
#include <string>

class CardLossQuestion {
public:
    // The card of this id answered again after it had gone.
    void CameBack(const std::string& cardId) { returned_.insert(cardId); }
    // Whether a failure of the card, found gone, is still asked.
    bool Asks(const std::string& cardId) const { return !returned_.contains(cardId); }

private:
    std::set<std::string> returned_;
};
