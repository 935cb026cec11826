/*
 * Follows one card by two values: card_, the slot it is in now, and id_, which recognises it when
 * the slot changes. Start or Choose sets both, Identified fills in the id once the card tells it,
 * and LookForCard moves card_ to the slot where that id answers. A card_ of -1 with id_ set means
 * that the chosen card has not been found yet.
 */
#include "engine/CardSession.h"

#include "engine/CardPresence.h"
#include "uniaud/uniaud.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

std::string Field(const char* text, std::size_t size)
{
    // The driver's fields are arrays of fixed size, so the search for the terminator stops at the
    // end of the array.
    return std::string(text, strnlen(text, size));
}

// The card's own account of itself; empty fields when it does not answer.
ListedCard Listed(int32_t card)
{
    uniaud::snd_ctl_card_info info{};
    if (uniaud_get_card_info(card, &info) < 0)
        return {card, {}, {}};
    return {card, Field(info.id, sizeof info.id), Field(info.name, sizeof info.name)};
}

// The pattern with %1, %2 and %3 replaced in one pass, so that a name
// holding "%2" stays as it is.
std::string Filled(const std::string& pattern, const std::string& name, int32_t card, const std::string& id)
{
    std::string filled;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        // The zero stands in after the last character, so a "%" at the very end is copied as it
        // is, like "%4". "%1 (card %2, %3)" with Audio, 1 and Dev gives "Audio (card 1, Dev)".
        const char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
        if (pattern[at] != '%' || next < '1' || next > '3') {
            filled += pattern[at];
            continue;
        }
        filled += next == '1' ? name : next == '2' ? std::to_string(card) : id;
        ++at;
    }
    return filled;
}

}  // namespace

std::vector<std::string> CardCaptions(const std::vector<ListedCard>& cards, const std::string& namesake)
{
    std::vector<std::string> captions;
    for (const ListedCard& card : cards) {
        const std::string name = card.name.empty() ? card.id : card.name;
        const auto sameName = [&](const ListedCard& other) {
            return (other.name.empty() ? other.id : other.name) == name;
        };
        // The count includes the card itself, so only a second match makes the name ambiguous.
        if (std::count_if(cards.begin(), cards.end(), sameName) > 1)
            captions.push_back(Filled(namesake, name, card.card, card.id));
        else
            captions.push_back(name);
    }
    return captions;
}

bool CardFixedByEnvironment()
{
    const char* device = std::getenv("KORBELLO_CTL");
    // A variable that is set but empty counts as not set.
    return device && *device;
}

void CardSession::Start(const std::string& chosenId, bool fixedCard)
{
    card_ = 0;
    // The id stays empty when card 0 is taken by default, until Identified supplies it.
    id_.clear();
    if (!fixedCard && !chosenId.empty())
        Find(chosenId);
}

void CardSession::Find(const std::string& id)
{
    id_ = id;
    const int32_t count = uniaud_get_cards();
    for (int32_t card = 0; card < count; ++card) {
        if (Listed(card).id == id)
            return void(card_ = card);
    }
    // id_ is kept although no card has it, so that LookForCard can still find the card later.
    card_ = -1;
}

std::string CardSession::CardId() const
{
    return id_.empty() ? uniaud_card_device(card_) : id_;
}

void CardSession::Identified(int32_t card, const std::string& id)
{
    // A report about another card is ignored, and an empty id does not wipe out one already known.
    if (card == card_ && !id.empty())
        id_ = id;
}

std::string CardSession::TitleName() const
{
    const int32_t count = uniaud_get_cards();
    if (count <= 1)
        return {};
    if (card_ < 0)
        return id_;
    std::vector<ListedCard> cards;
    for (int32_t card = 0; card < count; ++card)
        cards.push_back(Listed(card));
    const auto inUse = std::find_if(cards.begin(), cards.end(), [this](const ListedCard& c) { return c.card == card_; });
    if (inUse == cards.end() || inUse->name.empty())
        return CardId();
    // Unlike in CardCaptions, a nameless card does not count here by its id: only equal names make
    // the title fall back to the id.
    const auto sameName = [&](const ListedCard& other) { return other.name == inUse->name; };
    return std::count_if(cards.begin(), cards.end(), sameName) > 1 ? CardId() : inUse->name;
}

std::vector<CardChoice> CardSession::Choices(const std::string& namesake) const
{
    std::vector<ListedCard> listed;
    const int32_t count = uniaud_rescan_cards();
    for (int32_t card = 0; card < count; ++card) {
        ListedCard one = Listed(card);
        if (one.id.empty() && one.name.empty()) {
            if (card != card_)
                continue;
            one.id = CardId();  // the card in use that went keeps its place
        }
        listed.push_back(std::move(one));
    }
    const std::vector<std::string> captions = CardCaptions(listed, namesake);
    std::vector<CardChoice> choices;
    // CardCaptions returns one caption for each card in the same order, so one index serves both
    // lists.
    for (std::size_t i = 0; i < listed.size(); ++i)
        choices.push_back({listed[i].card, captions[i], listed[i].card == card_});
    return choices;
}

std::string CardSession::Choose(int32_t card)
{
    card_ = card;
    // A card that does not answer leaves the id empty, and CardId then returns its device name.
    id_ = Listed(card).id;
    return CardId();
}

bool CardSession::LookForCard()
{
    // The own slot comes first, so a card that returns where it was keeps its number.
    if (card_ >= 0 && Answers(card_))
        return true;
    const int32_t count = uniaud_rescan_cards();
    for (int32_t card = 0; card < count; ++card) {
        if (card == card_)
            continue;
        // A card that went is asked for its id only once it opens again.
        if (uniaud_card_gone(card) && uniaud_card_reopen(card) < 0)
            continue;
        // Without a known id no other slot can be matched, and the search is limited to the card's
        // own slot. card_ changes only on success, so a failed search leaves the old slot to be
        // tried again next time.
        if (!id_.empty() && Listed(card).id == id_ && Answers(card)) {
            card_ = card;
            return true;
        }
    }
    return false;
}

// Back, and still the card of the id; a card that never told its id is
// taken back in its slot as it is.
bool CardSession::Answers(int32_t card) const
{
    if (!CardAnswersAgain(card))
        return false;
    if (id_.empty())
        return true;
    const std::string id = Listed(card).id;
    // An empty id passes only for the card's own slot, since LookForCard has already compared the
    // id for the others.
    return id.empty() || id == id_;
}
