#include "vcard/CardFile.h"

#include "vcard/CardDbScale.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

namespace vcard {
namespace {

struct ConfigReleaser {
    void operator()(snd_config_t* config) const { snd_config_delete(config); }
};
using Config = std::unique_ptr<snd_config_t, ConfigReleaser>;

// What went wrong, for alsa-lib's error output; the reader adds the file
// and the control.
struct Fault {
    std::string text;
};

std::optional<long long> NumberOf(std::string_view text)
{
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(copy.c_str(), &end, 0);
    if (copy.empty() || *end != '\0' || errno == ERANGE)
        return std::nullopt;
    return number;
}

std::string IdOf(snd_config_t* node)
{
    const char* id = nullptr;
    return snd_config_get_id(node, &id) < 0 || !id ? std::string() : std::string(id);
}

snd_config_t* Child(snd_config_t* node, const char* key)
{
    snd_config_t* child = nullptr;
    return node && snd_config_search(node, key, &child) == 0 ? child : nullptr;
}

// The file's text of a leaf, whatever its type: alsactl writes numbers bare
// and names quoted, and a hand-written file may do either.
std::optional<std::string> TextOf(snd_config_t* node)
{
    char* ascii = nullptr;
    if (!node || snd_config_get_ascii(node, &ascii) < 0)
        return std::nullopt;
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
    snd_config_t* node = Child(control, key);
    if (!node)
        return 0;
    const std::optional<long long> number = IntegerOf(node);
    if (!number || *number < 0 || *number > UINT32_MAX)
        throw Fault{std::string("bad ") + key + " " + Shown(node)};
    return static_cast<unsigned>(*number);
}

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
    unsigned access = 0;
    std::istringstream words(*text);
    // Flags the external-control layer cannot express (user, lock, owner,
    // tlv_*) are left out.
    for (std::string word; words >> word;) {
        if (word == "read")
            access |= SND_CTL_EXT_ACCESS_READ;
        else if (word == "write")
            access |= SND_CTL_EXT_ACCESS_WRITE;
        else if (word == "volatile")
            access |= SND_CTL_EXT_ACCESS_VOLATILE;
        else if (word == "inactive")
            access |= SND_CTL_EXT_ACCESS_INACTIVE;
    }
    return access;
}

// alsactl writes "min - max" and, when the step is not 1 or 0, " (step n)".
void ReadRange(snd_config_t* node, VirtualControl& c)
{
    const std::optional<std::string> text = TextOf(node);
    if (!text)
        throw Fault{"no range"};
    const Fault unparsed{"range '" + *text + "' does not parse"};
    const char* rest = text->c_str();
    int used = -1;
    if (std::sscanf(rest, " %lld - %lld %n", &c.min, &c.max, &used) != 2 || used < 0 || c.min > c.max)
        throw unparsed;
    rest += used;
    if (*rest == '\0')
        return;
    used = -1;
    if (std::sscanf(rest, "(step %lld) %n", &c.step, &used) != 1 || used < 0 || rest[used] != '\0' || c.step < 0)
        throw unparsed;
}

void ReadItems(snd_config_t* node, VirtualControl& c)
{
    if (!node || snd_config_get_type(node) != SND_CONFIG_TYPE_COMPOUND)
        throw Fault{"no items"};
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, node) {
        snd_config_t* item = snd_config_iterator_entry(i);
        const std::optional<long long> position = NumberOf(IdOf(item));
        const std::optional<std::string> name = TextOf(item);
        if (!position || *position < 0 || *position > 1023 || !name)
            throw Fault{"bad item." + IdOf(item)};
        if (static_cast<std::size_t>(*position) >= c.items.size())
            c.items.resize(static_cast<std::size_t>(*position) + 1);
        c.items[static_cast<std::size_t>(*position)] = *name;
    }
    if (c.items.empty())
        throw Fault{"no items"};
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
    if (!text || text->size() % 2 != 0 || text->size() / 2 > c.initial.size())
        throw Fault{"bad value " + Shown(node)};
    for (std::size_t i = 0; i < text->size(); i += 2) {
        const int high = HexDigit((*text)[i]);
        const int low = HexDigit((*text)[i + 1]);
        if (high < 0 || low < 0)
            throw Fault{"bad value " + *text};
        c.initial[i / 2] = high * 16 + low;
    }
}

int64_t ScalarValue(snd_config_t* node, const VirtualControl& c)
{
    if (c.type == SND_CTL_ELEM_TYPE_BOOLEAN) {
        const int on = snd_config_get_bool(node);
        if (on < 0)
            throw Fault{"bad value " + Shown(node)};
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
        throw Fault{"bad value " + Shown(node)};
    return *number;
}

// One value (`value 5`) or several (`value.0 5`, `value.1 7`); missing
// values stay 0.
void ReadValues(snd_config_t* node, VirtualControl& c)
{
    c.initial.assign(ValueCount(c), 0);
    if (!node)
        return;
    if (c.type == SND_CTL_ELEM_TYPE_BYTES || c.type == SND_CTL_ELEM_TYPE_IEC958) {
        if (snd_config_get_type(node) != SND_CONFIG_TYPE_COMPOUND)
            return ReadHexValue(node, c);
    }
    if (snd_config_get_type(node) != SND_CONFIG_TYPE_COMPOUND) {
        if (c.count > 0)
            c.initial[0] = ScalarValue(node, c);
        return;
    }
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, node) {
        snd_config_t* value = snd_config_iterator_entry(i);
        const std::optional<long long> channel = NumberOf(IdOf(value));
        if (!channel || *channel < 0 || *channel >= static_cast<long long>(c.count))
            throw Fault{"value." + IdOf(value) + " beyond count " + std::to_string(c.count)};
        c.initial[static_cast<std::size_t>(*channel)] = ScalarValue(value, c);
    }
}

void ReadShape(snd_config_t* comment, VirtualControl& c)
{
    snd_config_t* type = Child(comment, "type");
    if (!type)
        throw Fault{"no type"};
    c.type = NamedField<snd_ctl_elem_type_t>(type, "type", SND_CTL_ELEM_TYPE_LAST, snd_ctl_elem_type_name);
    c.access = AccessOf(Child(comment, "access"));
    const unsigned max = MaxCount(c.type);
    if (max == 0)
        throw Fault{"unknown type " + Shown(type)};
    snd_config_t* count = Child(comment, "count");
    const std::optional<long long> n = count ? IntegerOf(count) : 1;
    if (!n || *n < 0 || *n > max)
        throw Fault{"bad count " + Shown(count) + " for type " + Shown(type)};
    c.count = static_cast<unsigned>(*n);
    switch (c.type) {
    case SND_CTL_ELEM_TYPE_BOOLEAN:
        c.max = 1;
        break;
    case SND_CTL_ELEM_TYPE_INTEGER:
    case SND_CTL_ELEM_TYPE_INTEGER64:
        ReadRange(Child(comment, "range"), c);
        break;
    case SND_CTL_ELEM_TYPE_ENUMERATED:
        ReadItems(Child(comment, "item"), c);
        break;
    default:
        break;
    }
}

VirtualControl ReadControl(snd_config_t* node)
{
    VirtualControl c;
    const std::optional<long long> numid = NumberOf(IdOf(node));
    if (!numid || *numid < 1 || *numid > UINT32_MAX || snd_config_get_type(node) != SND_CONFIG_TYPE_COMPOUND)
        throw Fault{"not a control"};
    c.numid = static_cast<unsigned>(*numid);
    const std::optional<std::string> name = TextOf(Child(node, "name"));
    if (!name || name->size() > 43)  // the kernel's name field holds 44 bytes
        throw Fault{name ? "name longer than 43 bytes" : "no name"};
    c.name = *name;
    snd_config_t* iface = Child(node, "iface");
    if (!iface)
        throw Fault{"no iface"};
    c.iface = NamedField<snd_ctl_elem_iface_t>(iface, "iface", SND_CTL_ELEM_IFACE_LAST, snd_ctl_elem_iface_name);
    c.index = UnsignedField(node, "index");
    c.device = UnsignedField(node, "device");
    c.subdevice = UnsignedField(node, "subdevice");
    ReadShape(Child(node, "comment"), c);
    ReadValues(Child(node, "value"), c);
    SetDbScale(c, DbScaleOf(Child(node, "comment"), c));
    return c;
}

void Report(const std::string& path, const std::string& where, const std::string& what)
{
    SNDERR("korbello: card file %s%s: %s", path.c_str(), where.c_str(), what.c_str());
}

int ReadCard(const std::string& path, snd_config_t* block, CardFileCard& card)
{
    if (snd_config_get_type(block) != SND_CONFIG_TYPE_COMPOUND) {
        Report(path, ", state." + card.id, "not a block of controls");
        return -EINVAL;
    }
    snd_config_t* controls = Child(block, "control");
    snd_config_iterator_t i, next;
    if (controls) {
        snd_config_for_each(i, next, controls) {
            snd_config_t* node = snd_config_iterator_entry(i);
            const std::string where = ", state." + card.id + ", control." + IdOf(node);
            try {
                card.controls.push_back(ReadControl(node));
            } catch (const Fault& fault) {
                const std::optional<std::string> name = TextOf(Child(node, "name"));
                Report(path, where + (name ? " ('" + *name + "')" : std::string()), fault.text);
                return -EINVAL;
            }
        }
    }
    std::sort(card.controls.begin(), card.controls.end(),
              [](const VirtualControl& a, const VirtualControl& b) { return a.numid < b.numid; });
    return 0;
}

int LoadConfig(const std::string& path, Config& top)
{
    snd_input_t* input = nullptr;
    int err = snd_input_stdio_open(&input, path.c_str(), "r");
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

int LoadCardFile(const std::string& path, const std::string& cardId, CardFileCard& card)
{
    Config top;
    if (int err = LoadConfig(path, top); err < 0)
        return err;
    snd_config_t* states = Child(top.get(), "state");
    snd_config_iterator_t i, next;
    if (states && snd_config_get_type(states) == SND_CONFIG_TYPE_COMPOUND) {
        snd_config_for_each(i, next, states) {
            snd_config_t* block = snd_config_iterator_entry(i);
            card.id = IdOf(block);
            if (cardId.empty() || card.id == cardId)
                return ReadCard(path, block, card);
        }
    }
    Report(path, "", cardId.empty() ? "holds no state block" : "has no block state." + cardId);
    return -ENOENT;
}

}  // namespace vcard
