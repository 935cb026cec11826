#include "vcard/CardFile.h"

#include "vcard/CardDbScale.h"
#include "vcard/CardFileText.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <tuple>

namespace vcard {
namespace {

// Only the root is held this way. snd_config_delete frees the whole tree, so the nodes that Child
// returns are borrowed and must not be used once the root is gone.
struct ConfigReleaser {
    void operator()(snd_config_t* config) const { snd_config_delete(config); }
};
using Config = std::unique_ptr<snd_config_t, ConfigReleaser>;

// What went wrong, for alsa-lib's error output; the reader adds the file
// and the control.
struct Fault {
    std::string text;
};

// Numbers are decimal, as alsactl writes them: "010" is ten, "0x5" no
// number, so that one numid cannot be spelt two ways.
template <typename Number>
std::optional<Number> DecimalOf(std::string_view text)
{
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first character it cannot use: "12a" gives 12 with stop at the 'a',
    // and is refused because stop is not the end. A number too large for the type comes back as an
    // error.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

std::optional<long long> NumberOf(std::string_view text)
{
    return DecimalOf<long long>(text);
}

// A node without an id gives an empty string, which DecimalOf refuses, so it ends as a bad number
// and not as position 0.
std::string IdOf(snd_config_t* node)
{
    const char* id = nullptr;
    return snd_config_get_id(node, &id) < 0 || !id ? std::string() : std::string(id);
}

// A null node is accepted and gives null, the same answer as for a missing key.
snd_config_t* Child(snd_config_t* node, const char* key)
{
    snd_config_t* child = nullptr;
    return node && snd_config_search(node, key, &child) == 0 ? child : nullptr;
}

bool IsBlock(snd_config_t* node)
{
    return snd_config_get_type(node) == SND_CONFIG_TYPE_COMPOUND;
}

// A child where the format has a block: absent is null, a plain value in
// its place a fault (alsa-lib's iterators assert on one).
snd_config_t* BlockChild(snd_config_t* node, const char* key)
{
    snd_config_t* child = Child(node, key);
    if (child && !IsBlock(child))
        throw Fault{std::string(key) + " is not a block"};
    return child;
}

// A child where the format has a value: absent is null, a block a fault.
snd_config_t* ValueChild(snd_config_t* node, const char* key)
{
    snd_config_t* child = Child(node, key);
    if (child && IsBlock(child))
        throw Fault{std::string(key) + " is a block, not a value"};
    return child;
}

// The file's text of a leaf, whatever its type: alsactl writes numbers bare
// and names quoted, and a hand-written file may do either.
std::optional<std::string> TextOf(snd_config_t* node)
{
    char* ascii = nullptr;
    if (!node || snd_config_get_ascii(node, &ascii) < 0)
        return std::nullopt;
    // alsa-lib allocates the text with malloc, so it has to go back through free.
    const std::unique_ptr<char, decltype(&std::free)> owned(ascii, &std::free);
    return std::string(owned.get());
}

std::optional<long long> IntegerOf(snd_config_t* node)
{
    const std::optional<std::string> text = TextOf(node);
    return text ? NumberOf(*text) : std::nullopt;
}

std::string Shown(snd_config_t* node)
{
    return TextOf(node).value_or("(a block)");
}

unsigned UnsignedField(snd_config_t* control, const char* key)
{
    snd_config_t* node = ValueChild(control, key);
    if (!node)
        return 0;
    // The number is read as a signed 64-bit value first, so -1 and 4294967296 are seen as out of
    // range and do not wrap into a valid unsigned.
    const std::optional<long long> number = IntegerOf(node);
    if (!number || *number < 0 || *number > UINT32_MAX)
        throw Fault{std::string("bad ") + key + " " + Shown(node)};
    return static_cast<unsigned>(*number);
}

// Tries each enum value from 0 to `last` inclusive and compares the text with the name alsa-lib
// gives it, so the spelling must match exactly. A node without text skips the loop and ends in the
// fault.
template <typename Enum, typename Namer>
Enum NamedField(snd_config_t* node, const char* what, int last, Namer name)
{
    const std::optional<std::string> text = TextOf(node);
    for (int i = 0; text && i <= last; ++i) {
        if (*text == name(static_cast<Enum>(i)))
            return static_cast<Enum>(i);
    }
    throw Fault{std::string("unknown ") + what + " " + Shown(node)};
}

unsigned AccessOf(snd_config_t* node)
{
    if (!node)
        return SND_CTL_EXT_ACCESS_READWRITE;
    const std::optional<std::string> text = TextOf(node);
    if (!text)
        throw Fault{"bad access"};
    static const std::map<std::string_view, unsigned> Flags = {
        {"read", SND_CTL_EXT_ACCESS_READ},
        {"write", SND_CTL_EXT_ACCESS_WRITE},
        {"volatile", SND_CTL_EXT_ACCESS_VOLATILE},
        {"inactive", SND_CTL_EXT_ACCESS_INACTIVE},
        // Flags the external-control layer cannot express: known, left out.
        {"user", 0}, {"lock", 0}, {"locked", 0}, {"owner", 0},
        {"tlv_read", 0}, {"tlv_write", 0}, {"tlv_command", 0},
    };
    unsigned access = 0;
    std::istringstream words(*text);
    // A word misspelt could be "write": guessing would take a control's
    // write access away, or give it one.
    for (std::string word; words >> word;) {
        const auto flag = Flags.find(word);
        if (flag == Flags.end())
            throw Fault{"unknown access word " + word};
        access |= flag->second;
    }
    return access;
}

// Reads the pieces of a range one after the other.
class RangeText {
public:
    // Keeps only a view, so the text passed in must outlive the object.
    explicit RangeText(std::string_view text) : rest_(text) {}

    // A minus sign counts as part of the number only when it touches the digits, which is what
    // lets "-64 - -1" read as -64, a hyphen, and -1.
    bool Number(long long& number)
    {
        SkipSpaces();
        const auto [stop, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), number);
        rest_.remove_prefix(static_cast<std::size_t>(stop - rest_.data()));
        return error == std::errc();
    }
    // On a mismatch nothing but leading spaces is consumed, so the caller can still try another
    // form.
    bool Literal(std::string_view word)
    {
        SkipSpaces();
        if (rest_.substr(0, word.size()) != word)
            return false;
        rest_.remove_prefix(word.size());
        return true;
    }
    bool AtEnd()
    {
        SkipSpaces();
        return rest_.empty();
    }

private:
    std::string_view rest_;

    void SkipSpaces()
    {
        while (!rest_.empty() && rest_.front() == ' ')
            rest_.remove_prefix(1);
    }
};

// alsactl writes "min - max" and, when the step is not 1 or 0, " (step n)".
void ReadRange(snd_config_t* node, VirtualControl& c)
{
    const std::optional<std::string> text = TextOf(node);
    if (!text)
        throw Fault{"no range"};
    RangeText range(*text);
    c.step = 0;
    // Each piece consumes text, so the short-circuit order is the grammar. "0 - 100 (step 5)"
    // takes 0, the hyphen and 100, is not at its end, then takes "(step", 5 and ")". The last
    // AtEnd refuses anything after the bracket. Later code needs min <= max, as std::clamp in
    // ReadValues is undefined otherwise.
    const bool parsed = range.Number(c.min) && range.Literal("-") && range.Number(c.max) &&
                        (range.AtEnd() || (range.Literal("(step") && range.Number(c.step) && range.Literal(")"))) &&
                        range.AtEnd() && c.min <= c.max && c.step >= 0;
    if (!parsed)
        throw Fault{"range '" + *text + "' does not parse"};
}

// The position of an entry such as item.3 or value.1, below `limit`, given
// once.
std::size_t PositionOf(snd_config_t* entry, const char* what, std::size_t limit, std::vector<bool>& given)
{
    const std::string id = IdOf(entry);
    // Duplicates are found by number, not by spelling: value.1 and value.01 are two ids for the
    // same position.
    const std::optional<std::size_t> position = DecimalOf<std::size_t>(id);
    if (!position)
        throw Fault{std::string("bad ") + what + "." + id};
    // Checked before the resize below, so `given` never grows past `limit` entries whatever number
    // the file holds.
    if (*position >= limit)
        throw Fault{std::string(what) + "." + id + " beyond count " + std::to_string(limit)};
    if (*position >= given.size())
        given.resize(*position + 1);
    if (given[*position])
        throw Fault{std::string(what) + "." + std::to_string(*position) + " given twice"};
    given[*position] = true;
    return *position;
}

// More items than any driver names, but a bound on what a file may ask for.
constexpr std::size_t MaxItems = 1024;

void ReadItems(snd_config_t* node, VirtualControl& c)
{
    if (!node)
        throw Fault{"no items"};
    std::vector<bool> given;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, node) {
        snd_config_t* item = snd_config_iterator_entry(i);
        const std::size_t position = PositionOf(item, "item", MaxItems, given);
        const std::optional<std::string> name = TextOf(item);
        if (!name)
            throw Fault{"bad item." + IdOf(item)};
        // Entries may come in any order; skipped positions hold empty names until their entry
        // arrives.
        if (position >= c.items.size())
            c.items.resize(position + 1);
        c.items[position] = *name;
    }
    if (c.items.empty())
        throw Fault{"no items"};
    // An empty name may be genuine, so gaps are looked for in `given` and not in the names. With
    // item.0 and item.2 alone, `given` is true, false, true, and the fault names item.1.
    const auto gap = std::find(given.begin(), given.end(), false);
    if (gap != given.end())
        throw Fault{"no item." + std::to_string(gap - given.begin())};
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Bytes and IEC958 values: one hexadecimal string of up to ValueCount bytes.
void ReadHexValue(snd_config_t* node, VirtualControl& c)
{
    const std::optional<std::string> text = TextOf(node);
    // ReadValues has already sized c.initial, which bounds the string here. A shorter string is
    // accepted and leaves the remaining entries at their fill value.
    if (!text || text->size() % 2 != 0 || text->size() / 2 > c.initial.size())
        throw Fault{"bad value " + Shown(node)};
    for (std::size_t i = 0; i < text->size(); i += 2) {
        const int high = HexDigit((*text)[i]);
        const int low = HexDigit((*text)[i + 1]);
        if (high < 0 || low < 0)
            throw Fault{"bad value " + *text};
        // Two digits make one entry: "7f01" stores 127 in the first and 1 in the second.
        c.initial[i / 2] = high * 16 + low;
    }
}

// One value; `where` is "value" or "value.N".
int64_t ScalarValue(snd_config_t* node, const std::string& where, const VirtualControl& c)
{
    const std::string shown = where + " " + Shown(node);
    if (c.type == SND_CTL_ELEM_TYPE_BOOLEAN) {
        const int on = snd_config_get_bool(node);
        if (on < 0)
            throw Fault{"bad " + shown};
        return on;
    }
    const std::optional<std::string> text = TextOf(node);
    if (c.type == SND_CTL_ELEM_TYPE_ENUMERATED && text) {
        const auto found = std::find(c.items.begin(), c.items.end(), *text);
        if (found != c.items.end())
            return found - c.items.begin();
    }
    const std::optional<long long> number = text ? NumberOf(*text) : std::nullopt;
    if (!number)
        throw Fault{"bad " + shown};
    // Drivers store integers outside their own range (a signed 8-bit
    // volume reported unsigned: 232 of -24 - 24; 11 of 0 - 10; the
    // Scarlett's "Firmware Version", 1653 of 0 - 0), and every ALSA program
    // reads them: the card serves them as stored. An item or a byte beyond
    // its list or 255 has no meaning at all.
    const bool integer = c.type == SND_CTL_ELEM_TYPE_INTEGER || c.type == SND_CTL_ELEM_TYPE_INTEGER64;
    if (!integer && (*number < c.min || *number > MaxValue(c)))
        throw Fault{shown + " is outside " + std::to_string(c.min) + " - " + std::to_string(MaxValue(c))};
    return *number;
}

// One value (`value 5`) or several (`value.0 5`, `value.1 7`). Missing
// values are 0, or the end of the range nearest to 0.
void ReadValues(snd_config_t* node, VirtualControl& c)
{
    // Filled before anything is read, because the branches below may set only some of the entries,
    // and ReadHexValue depends on the size. A range of 5 - 20 fills with 5, one of -60 - -10 with
    // -10.
    c.initial.assign(ValueCount(c), std::clamp<int64_t>(0, c.min, MaxValue(c)));
    if (!node)
        return;
    // A byte or IEC958 control whose value is a block falls through and is read entry by entry
    // like the others.
    if (c.type == SND_CTL_ELEM_TYPE_BYTES || c.type == SND_CTL_ELEM_TYPE_IEC958) {
        if (!IsBlock(node))
            return ReadHexValue(node, c);
    }
    if (!IsBlock(node)) {
        if (c.count > 0)
            c.initial[0] = ScalarValue(node, "value", c);
        return;
    }
    // Channels may be left out: with a count of 2 and only value.1 given as 7, the first channel
    // keeps the fill value.
    std::vector<bool> given;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, node) {
        snd_config_t* value = snd_config_iterator_entry(i);
        const std::size_t channel = PositionOf(value, "value", c.count, given);
        c.initial[channel] = ScalarValue(value, "value." + IdOf(value), c);
    }
}

// The type is read first, because it decides the largest count allowed and whether a range or a
// list of items is required.
void ReadShape(snd_config_t* comment, VirtualControl& c)
{
    snd_config_t* type = ValueChild(comment, "type");
    if (!type)
        throw Fault{"no type"};
    c.type = NamedField<snd_ctl_elem_type_t>(type, "type", SND_CTL_ELEM_TYPE_LAST, snd_ctl_elem_type_name);
    c.access = AccessOf(ValueChild(comment, "access"));
    // alsa-lib may have a name for a type that MaxCount answers with 0; such a type is refused
    // like an unknown one.
    const unsigned max = MaxCount(c.type);
    if (max == 0)
        throw Fault{"unknown type " + Shown(type)};
    snd_config_t* count = ValueChild(comment, "count");
    // A missing count means one value, while a count that is present but not a number stays empty
    // and is refused below.
    const std::optional<long long> n = count ? IntegerOf(count) : 1;
    // Only a byte control may be empty: the ELD of a screen not plugged in.
    const long long least = c.type == SND_CTL_ELEM_TYPE_BYTES ? 0 : 1;
    if (!n || *n < least || *n > max)
        throw Fault{"bad count " + Shown(count) + " for type " + Shown(type)};
    c.count = static_cast<unsigned>(*n);
    switch (c.type) {
    case SND_CTL_ELEM_TYPE_BOOLEAN:
        // Only the upper bound is set; the lower one stays as the fresh record has it.
        c.max = 1;
        break;
    case SND_CTL_ELEM_TYPE_INTEGER:
    case SND_CTL_ELEM_TYPE_INTEGER64:
        ReadRange(ValueChild(comment, "range"), c);
        break;
    case SND_CTL_ELEM_TYPE_ENUMERATED:
        ReadItems(BlockChild(comment, "item"), c);
        break;
    default:
        break;
    }
}

// The driver interface counts numids in 32 bits with a sign.
constexpr unsigned MaxNumid = INT32_MAX;

VirtualControl ReadControl(snd_config_t* node)
{
    VirtualControl c;
    const std::optional<unsigned> numid = DecimalOf<unsigned>(IdOf(node));
    if (!numid || *numid < 1 || *numid > MaxNumid)
        throw Fault{"not a numid from 1 to " + std::to_string(MaxNumid)};
    if (!IsBlock(node))
        throw Fault{"not a block"};
    c.numid = *numid;
    const std::optional<std::string> name = TextOf(ValueChild(node, "name"));
    if (!name || name->size() > 43)  // the kernel's name field holds 44 bytes
        throw Fault{name ? "name longer than 43 bytes" : "no name"};
    c.name = *name;
    snd_config_t* iface = ValueChild(node, "iface");
    if (!iface)
        throw Fault{"no iface"};
    c.iface = NamedField<snd_ctl_elem_iface_t>(iface, "iface", SND_CTL_ELEM_IFACE_LAST, snd_ctl_elem_iface_name);
    c.index = UnsignedField(node, "index");
    c.device = UnsignedField(node, "device");
    c.subdevice = UnsignedField(node, "subdevice");
    snd_config_t* comment = BlockChild(node, "comment");
    if (!comment)
        throw Fault{"no type"};
    ReadShape(comment, c);
    ReadValues(Child(node, "value"), c);
    if (const std::string fault = DbScaleFault(comment); !fault.empty())
        throw Fault{fault};
    SetDbScale(c, DbScaleOf(comment, c));
    return c;
}

// `where` is either empty or starts with a comma, as it is joined straight onto the path: ",
// state.X, control.5 ('Master')".
void Report(const std::string& path, const std::string& where, const std::string& what)
{
    SNDERR("korbello: card file %s%s: %s", path.c_str(), where.c_str(), what.c_str());
}

// What tells two controls apart besides the numid, as the kernel sees it.
using Identity = std::tuple<int, std::string, unsigned, unsigned, unsigned>;

Identity IdentityOf(const VirtualControl& c)
{
    return {c.iface, c.name, c.index, c.device, c.subdevice};
}

// The controls of a card so far, so that none comes twice.
class ControlsSeen {
public:
    // Throws when either the numid or the identity was seen before. The stored id is the entry's
    // spelling in the file, so the message can point to the earlier one.
    void Add(const VirtualControl& c, const std::string& id)
    {
        // emplace leaves an existing entry alone and returns its position, so at->second is the id
        // of the first holder.
        if (const auto [at, fresh] = numids_.emplace(c.numid, id); !fresh)
            throw Fault{"numid " + std::to_string(c.numid) + " given twice, also as control." + at->second};
        if (const auto [at, fresh] = identities_.emplace(IdentityOf(c), id); !fresh)
            throw Fault{"the same control as control." + at->second};
    }

private:
    std::map<unsigned, std::string> numids_;
    std::map<Identity, std::string> identities_;
};

// Appends to card.controls and stops at the first bad control, leaving those before it in the
// list, so the card is complete only when the result is 0.
int ReadCard(const std::string& path, snd_config_t* block, CardFileCard& card)
{
    const std::string where = ", state." + card.id;
    if (!IsBlock(block)) {
        Report(path, where, "not a block of controls");
        return -EINVAL;
    }
    snd_config_t* controls = Child(block, "control");
    if (controls && !IsBlock(controls)) {
        Report(path, where + ", control", "not a block of controls");
        return -EINVAL;
    }
    ControlsSeen seen;
    snd_config_iterator_t i, next;
    // A state block without any controls is accepted and gives an empty card.
    if (controls) {
        snd_config_for_each(i, next, controls) {
            snd_config_t* node = snd_config_iterator_entry(i);
            try {
                card.controls.push_back(ReadControl(node));
                seen.Add(card.controls.back(), IdOf(node));
            } catch (const Fault& fault) {
                // The name is looked up again for the message, because ReadControl may have thrown
                // before reading it. An entry that is a plain value has no children to search.
                const std::optional<std::string> name = IsBlock(node) ? TextOf(Child(node, "name")) : std::nullopt;
                Report(path, where + ", control." + IdOf(node) + (name ? " ('" + *name + "')" : std::string()),
                       fault.text);
                return -EINVAL;
            }
        }
    }
    // The file may list controls in any order. No two compare equal here, since ControlsSeen has
    // refused repeated numids.
    std::sort(card.controls.begin(), card.controls.end(),
              [](const VirtualControl& a, const VirtualControl& b) { return a.numid < b.numid; });
    return 0;
}

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

int LoadConfig(const std::string& path, Config& top)
{
    std::string text;
    std::string fault;
    int err = ReadCardFileText(path, text, fault);
    // An editor may begin the file with a byte order mark, which the
    // parser would read as the start of a key.
    if (err >= 0 && text.starts_with(Utf8ByteOrderMark))
        text.erase(0, Utf8ByteOrderMark.size());
    if (err >= 0 && !(fault = CardFileTextFault(text)).empty())
        err = -EINVAL;
    if (err < 0) {
        Report(path, "", fault);
        return err;
    }
    snd_input_t* input = nullptr;
    err = snd_input_buffer_open(&input, text.data(), static_cast<ssize_t>(text.size()));
    if (err < 0) {
        Report(path, "", std::string("cannot be read: ") + snd_strerror(err));
        return err;
    }
    snd_config_t* config = nullptr;
    err = snd_config_top(&config);
    if (err >= 0) {
        top.reset(config);
        err = snd_config_load(top.get(), input);
    }
    snd_input_close(input);
    if (err < 0)
        Report(path, "", std::string("does not parse: ") + snd_strerror(err));
    return err;
}

}  // namespace

// Answers 0 with the card filled in, -ENOENT when no block matches, or the negative code of the
// step that failed. An empty cardId takes the first block below "state".
int LoadCardFile(const std::string& path, const std::string& cardId, CardFileCard& card)
{
    Config top;
    if (int err = LoadConfig(path, top); err < 0)
        return err;
    snd_config_t* states = Child(top.get(), "state");
    if (states && !IsBlock(states)) {
        Report(path, ", state", "not a block of cards");
        return -EINVAL;
    }
    snd_config_iterator_t i, next;
    if (states) {
        snd_config_for_each(i, next, states) {
            snd_config_t* block = snd_config_iterator_entry(i);
            // Set for every block passed over, so after -ENOENT the id may be that of the last
            // block tried, not the one asked for.
            card.id = IdOf(block);
            if (cardId.empty() || card.id == cardId)
                return ReadCard(path, block, card);
        }
    }
    // Also reached when the file has no "state" entry at all.
    Report(path, "", cardId.empty() ? "holds no state block" : "has no block state." + cardId);
    return -ENOENT;
}

}  // namespace vcard
