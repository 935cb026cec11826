// The virtual card as each real card of the repository: amixer lists exactly
// the controls alsa-lib's configuration parser reads from the card's file,
// and a broken file fails the open with a message naming file and control.

#include "VirtualCardFixture.h"
#include "uniaud/AlsaBackend.h"

#include <alsa/asoundlib.h>

#include <ostream>
#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include <sys/stat.h>

namespace {

// Deleting the top node frees the whole tree. The nodes that Child and Children hand out are
// borrowed, so a Config must outlive each pointer taken from it.
struct ConfigReleaser {
    void operator()(snd_config_t* config) const { snd_config_delete(config); }
};
using Config = std::unique_ptr<snd_config_t, ConfigReleaser>;

// Null both for a file that cannot be opened and for one that does not parse; the tests assert on
// the result before they walk the tree.
Config LoadConfig(const std::string& path)
{
    snd_input_t* input = nullptr;
    snd_config_t* top = nullptr;
    if (snd_input_stdio_open(&input, path.c_str(), "r") < 0)
        return nullptr;
    snd_config_top(&top);
    // Owned from here on, so the tree is also freed when the load below fails.
    Config config(top);
    // The error is kept instead of returned at once, because the input has to be closed on both
    // paths.
    const int err = snd_config_load(top, input);
    snd_input_close(input);
    // The move has to be written out: inside a conditional expression a local is not moved by
    // itself, and a unique_ptr cannot be copied.
    return err < 0 ? nullptr : std::move(config);
}

// Null for a null node as well as for a missing key, so lookups can be nested without a check
// between them: Child(Child(block, "comment"), "type") is null when either step finds nothing, and
// Text then gives its fallback.
snd_config_t* Child(snd_config_t* node, const std::string& key)
{
    snd_config_t* child = nullptr;
    return node && snd_config_search(node, key.c_str(), &child) == 0 ? child : nullptr;
}

// The value of a node as text whatever its type, so the integer 5 gives "5". The fallback stands
// in for a missing node and for one without a text form, such as a compound.
std::string Text(snd_config_t* node, const std::string& fallback = "")
{
    char* ascii = nullptr;
    if (!node || snd_config_get_ascii(node, &ascii) < 0)
        return fallback;
    std::string text = ascii;
    // snd_config_get_ascii allocates the text for the caller, so it is freed here, after the copy.
    std::free(ascii);
    return text;
}

// Needs a node that has an id. The top node of a configuration has none, so this is for the blocks
// below it.
std::string Id(snd_config_t* node)
{
    const char* id = nullptr;
    snd_config_get_id(node, &id);
    return id;
}

// The direct children in the order the file gives them. ExpectedListing numbers the controls by
// that order, and the default card is the first of these, so the order must not be changed here.
// Null and plain values give an empty list.
std::vector<snd_config_t*> Children(snd_config_t* node)
{
    std::vector<snd_config_t*> children;
    snd_config_iterator_t i, next;
    // alsa-lib's iterators work on compounds only, so a plain value must not reach the loop.
    if (node && snd_config_get_type(node) == SND_CONFIG_TYPE_COMPOUND) {
        snd_config_for_each(i, next, node)
            children.push_back(snd_config_iterator_entry(i));
    }
    return children;
}

// Two lower-case digits with the prefix, as amixer shows a byte: 5 gives "0x05". For 0 to 255 the
// text takes five bytes with its end mark, so the buffer is large enough.
std::string Hex(int byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", byte);
    return text;
}

// amixer's access column: read, write, inactive, volatile, lock (which the
// virtual card does not carry), then TLV read for a control with a dB scale.
std::string AccessColumn(const std::string& words, bool dbScale)
{
    // The blanks put around both texts make this match whole words: "read" is found in "read
    // write" but not in "tlv_read".
    const auto has = [&](const char* word) { return (" " + words + " ").find(std::string(" ") + word + " ") != std::string::npos; };
    // Eight places, each with one fixed meaning, and a dash where the flag is not set. "read
    // inactive" gives "r-i-----", and a read-write volume with a dB scale gives "rw---R--". Places
    // 4, 6 and 7 stay dashes here.
    std::string column = "--------";
    // A control without access words counts as readable and writable, so a comment block with
    // nothing but a type shows "rw------".
    if (words.empty() || has("read"))
        column[0] = 'r';
    if (words.empty() || has("write"))
        column[1] = 'w';
    if (has("inactive"))
        column[2] = 'i';
    if (has("volatile"))
        column[3] = 'v';
    if (dbScale)
        column[5] = 'R';
    return column;
}

// A gain in hundredths of a dB as amixer prints it: "-63.50dB".
std::string Db(long long centi)
{
    char text[32];
    // The sign is printed apart from the number, because integer division loses it between -1 dB
    // and 0: -50 divides to 0 and would show as "0.50dB". With the absolute value, -50 gives
    // "-0.50dB" and -6350 gives "-63.50dB".
    std::snprintf(text, sizeof text, "%s%lld.%02lld" "dB", centi < 0 ? "-" : "", std::llabs(centi) / 100,
                  std::llabs(centi) % 100);
    return text;
}

// amixer's line for the dB scale the file gives a volume, or empty: its
// hex "tlv" where it has one (a dB scale: type 1, 8 bytes, minimum, step
// with the mute flag), else the gains at the two ends, "dbmin" and
// "dbmax". Where dbmin is the mute gain, only the upper end is the file's;
// the lower one shows as "*".
std::string ExpectedDbLine(snd_config_t* comment)
{
    // Only INTEGER controls get a scale line. The empty result for the others also keeps the R out
    // of the access column, since ExpectedEntry takes that flag from whether this line is empty.
    const std::string type = Text(Child(comment, "type"));
    if (type != "INTEGER")
        return "";
    // The 32 hex digits are four 32-bit words, and the compared prefix is the first two of them,
    // type and length. Text of another length or kind, such as "not hex", does not match and falls
    // through to dbmin and dbmax.
    if (const std::string hex = Text(Child(comment, "tlv")); hex.size() == 32 && hex.substr(0, 16) == "0000000100000008") {
        // The minimum is a signed word. "fffff63c" is read as 4294964796, and the cast to 32
        // signed bits makes it -2500, which shows as -25.00dB. Reading it as a plain int would
        // throw, as the unsigned number does not fit.
        const auto min = static_cast<int32_t>(std::stoul(hex.substr(16, 8), nullptr, 16));
        // One word carries two fields: the low 16 bits are the step and bit 16 is the mute flag.
        // "00010064" gives a step of 100, shown as 1.00dB, and mute=1.
        const auto step = static_cast<uint32_t>(std::stoul(hex.substr(24, 8), nullptr, 16));
        return "dBscale-min=" + Db(min) + ",step=" + Db(step & 0xffff) + ",mute=" + std::to_string((step >> 16) & 1);
    }
    const std::string dbmin = Text(Child(comment, "dbmin"));
    const std::string dbmax = Text(Child(comment, "dbmax"));
    // One end alone makes no scale, so both must be present. This also keeps an empty text away
    // from stoll, which would throw on it.
    if (dbmin.empty() || dbmax.empty())
        return "";
    // The star is the same mark that WithoutMutingMinimum puts into amixer's line. With it on both
    // sides the lines compare equal whatever lower end amixer shows, while the upper end is still
    // checked.
    if (std::stoll(dbmin) == -9999999)
        return "dBminmaxmute-min=*,max=" + Db(std::stoll(dbmax));
    return "dBminmax-min=" + Db(std::stoll(dbmin)) + ",max=" + Db(std::stoll(dbmax));
}

// The lower end of a muting min-max scale, which the file does not give.
std::string WithoutMutingMinimum(std::string line)
{
    const std::string key = "dBminmaxmute-min=";
    // Replaces just what stands between the key and the next comma:
    // "dBminmaxmute-min=-63.50dB,max=0.00dB" becomes "dBminmaxmute-min=*,max=0.00dB". A scale
    // without mute starts with "dBminmax-min=", which does not hold the key, so its lower end
    // stays in the comparison.
    if (const std::size_t at = line.find(key); at != std::string::npos)
        line.replace(at + key.size(), line.find(',', at) - at - key.size(), "*");
    return line;
}

// The i-th value of a control as amixer shows it.
std::string ValueText(snd_config_t* value, const std::string& type, const std::vector<std::string>& items)
{
    const std::string text = Text(value, "0");
    // snd_config_get_bool understands 1 and 0 as well as words such as on, off, true and false. It
    // answers below zero for a value it does not know, which shows as "off" here.
    if (type == "BOOLEAN")
        return snd_config_get_bool(value) > 0 ? "on" : "off";
    // The file may give the item by name or by number, but amixer shows the number. With the items
    // A, 'B C' and D, the value 'B C' becomes "1", while the value 2 is no item's name and passes
    // through as "2".
    if (type == "ENUMERATED") {
        const auto found = std::find(items.begin(), items.end(), text);
        return found == items.end() ? text : std::to_string(found - items.begin());
    }
    return text;
}

// Handles the three shapes a value has in a file: one hex string for all bytes, a compound with
// one child per index, or a single plain value.
std::string ValuesLine(snd_config_t* value, const std::string& type, unsigned count,
                       const std::vector<std::string>& items)
{
    std::vector<std::string> shown;
    // These two types are split into bytes first: '00ff7f' with count 3 gives "0x00,0xff,0x7f".
    if (type == "BYTES" || type == "IEC958") {
        const std::string hex = Text(value);
        // An IEC958 value is shown through four named bytes, AES0 to AES3, so four are set up
        // whatever the count says. Bytes the file does not give stay 0.
        std::vector<int> bytes(type == "IEC958" ? 4 : count, 0);
        // Ends with the bytes or with the digits, whichever comes first. The test on 2 * i + 1
        // asks for both digits of a pair, so an empty string leaves zeros and half a pair is never
        // read.
        for (std::size_t i = 0; i < bytes.size() && 2 * i + 1 < hex.size(); ++i)
            bytes[i] = std::stoi(hex.substr(2 * i, 2), nullptr, 16);
        for (int byte : bytes)
            shown.push_back(Hex(byte));
        if (type == "IEC958")
            return "[AES0=" + shown[0] + " AES1=" + shown[1] + " AES2=" + shown[2] + " AES3=" + shown[3] + "]";
    } else if (snd_config_get_type(value) == SND_CONFIG_TYPE_COMPOUND) {
        // Goes by index up to the count and looks each child up by its name, so the order of the
        // children in the file does not matter.
        for (unsigned i = 0; i < count; ++i)
            shown.push_back(ValueText(Child(value, std::to_string(i)), type, items));
    } else {
        shown.push_back(ValueText(value, type, items));
    }
    std::string line;
    for (const std::string& s : shown)
        line += (line.empty() ? "" : ",") + s;
    return line;
}

// What `amixer contents` prints for one control of the file, listed as the
// numid-th.
std::string ExpectedEntry(snd_config_t* control, unsigned numid)
{
    snd_config_t* comment = Child(control, "comment");
    // Worked out before the entry is put together, because the access column in the second line
    // needs to know whether a dB line follows at the end.
    const std::string dbLine = ExpectedDbLine(comment);
    const std::string type = Text(Child(comment, "type"));
    // A comment without a count means one value.
    const unsigned count = static_cast<unsigned>(std::stoul(Text(Child(comment, "count"), "1")));
    std::string entry = "numid=" + std::to_string(numid) + ",iface=" + Text(Child(control, "iface")) + ",name='" +
                        Text(Child(control, "name")) + "'";
    // amixer leaves these out when they are 0 and otherwise prints them in this order, whatever
    // order the file has. The control with device 1, subdevice 2 and index 3 gives
    // ",index=3,device=1,subdevice=2".
    for (const char* key : {"index", "device", "subdevice"}) {
        const std::string number = Text(Child(control, key), "0");
        if (number != "0")
            entry += std::string(",") + key + "=" + number;
    }
    entry += "\n  ; type=" + type + ",access=" + AccessColumn(Text(Child(comment, "access")), !dbLine.empty()) +
             ",values=" + std::to_string(count);
    std::vector<std::string> items;
    if (type == "INTEGER" || type == "INTEGER64") {
        long long min = 0, max = 0, step = 0;
        // sscanf fills only what it finds: '0 - 127' sets the two limits and leaves the step at 0,
        // while '-5000000000 - 5000000000 (step 5)' sets all three. The limits are long long
        // because an INTEGER64 range can pass 32 bits.
        std::sscanf(Text(Child(comment, "range")).c_str(), "%lld - %lld (step %lld)", &min, &max, &step);
        entry += ",min=" + std::to_string(min) + ",max=" + std::to_string(max) + ",step=" + std::to_string(step);
    } else if (type == "ENUMERATED") {
        // The list must be filled before ValuesLine runs, which turns an item's name into its
        // place in it. The items are taken in file order, so a file used with this function has to
        // list item.0 first, then item.1 and so on.
        for (snd_config_t* item : Children(Child(comment, "item")))
            items.push_back(Text(item));
        entry += ",items=" + std::to_string(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            entry += "\n  ; Item #" + std::to_string(i) + " '" + items[i] + "'";
    }
    entry += "\n  : values=" + ValuesLine(Child(control, "value"), type, count, items);
    return dbLine.empty() ? entry : entry + "\n  | " + dbLine;
}

using Listing = std::map<unsigned, std::string>;

// Numbered 1..count in the file's order, whatever numids the file gives,
// as alsa-lib numbers the controls of every external control plugin.
Listing ExpectedListing(snd_config_t* block)
{
    Listing listing;
    unsigned numid = 0;
    for (snd_config_t* control : Children(Child(block, "control"))) {
        // The first control gets 1, and 0 is never used, since ActualListing takes 0 to mean that
        // no entry has begun. Controls written as control.2, control.5 and control.9 are listed as
        // 1, 2 and 3.
        ++numid;
        listing[numid] = ExpectedEntry(control, numid);
    }
    return listing;
}

// amixer's output cut into one entry per control, keyed by numid.
Listing ActualListing(const std::string& output)
{
    Listing listing;
    std::istringstream lines(output);
    unsigned numid = 0;
    for (std::string line; std::getline(lines, line);) {
        // A line that begins with "numid=" starts a new entry; the indented lines after it (items,
        // values, dB scale) belong to that entry. Whatever stands before the first such line is
        // dropped.
        if (line.rfind("numid=", 0) == 0) {
            // stoul stops at the first character that is no digit, so "5,iface=CARD" gives 5.
            numid = static_cast<unsigned>(std::stoul(line.substr(6)));
            listing[numid] = line;
        } else if (numid != 0) {
            // getline has taken the line end off, so it is put back in front of each further line.
            // The entry then ends without one, just as ExpectedEntry builds it, and the two can be
            // compared as whole strings.
            listing[numid] += "\n" + WithoutMutingMinimum(line);
        }
    }
    return listing;
}

// The values amixer's cget shows, such as "3,4".
std::string CgetValues(const ToolRun& run)
{
    // The two blanks and the colon belong to the search, as the line above the values holds
    // ",values=" too, with the count.
    const std::size_t at = run.output.find("  : values=");
    // The 11 is the length of the text searched for, so the result runs from behind it to the end
    // of the line. When there is no such line the whole output comes back, and a failed comparison
    // then shows amixer's message instead of an empty string.
    return at == std::string::npos ? run.output : run.output.substr(at + 11, run.output.find('\n', at) - at - 11);
}

// Each entry runs every EveryCardFile test once. The names keep their extension here because they
// are joined straight to the directory.
const char* const CardFiles[] = {
    "ac97-intel8x0-ich4-plus-modem.state",
    "ac97-vm-ens1371-audiopci.state",
    "cherrytrail-max98090-no-playback-volume.state",
    "hda-vm-intel.state",
    "rpi-bcm2835-legacy.state",
    "rpi-seeed-2mic-wm8960.state",
    "sof-soundwire-laptop.state",
    "usb-focusrite-scarlett-plus-hda-3cards.state",
    "usb-headset-plus-pch-hdmi.state",
};

// The fixture already derives from GoogleTest's Test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class EveryCardFile : public VirtualCardTest, public ::testing::WithParamInterface<const char*> {};

// Two paths from the same file meet here: alsa-lib's parser gives the expected text, and amixer
// gives the actual text after opening the virtual card on that file.
TEST_P(EveryCardFile, AmixerListsEachBlockAsTheFileHoldsIt)
{
    const std::string path = CardsDirectory + "/" + GetParam();
    const Config config = LoadConfig(path);
    ASSERT_TRUE(config) << path;
    const std::vector<snd_config_t*> blocks = Children(Child(config.get(), "state"));
    // Without this a file that yields no blocks would pass, because the loop below would check
    // nothing.
    ASSERT_FALSE(blocks.empty());
    for (snd_config_t* block : blocks) {
        SCOPED_TRACE("state." + Id(block));
        UseCardFile(path, Id(block));
        // Without --inactive amixer skips the controls flagged inactive, while the expected
        // listing holds all controls of the block.
        const ToolRun run = Amixer("--inactive contents");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Listing expected = ExpectedListing(block);
        const Listing actual = ActualListing(run.output);
        // Catches controls that amixer lists beyond the file's, which the loop below cannot see as
        // it goes through the expected ones only.
        EXPECT_EQ(actual.size(), expected.size());
        for (const auto& [numid, entry] : expected) {
            const auto found = actual.find(numid);
            // Has to stop the test, not just report, since the next line reads through the
            // iterator.
            ASSERT_NE(found, actual.end()) << entry;
            EXPECT_EQ(found->second, entry);
        }
    }
}

// Without an id the card is the file's first block.
TEST_P(EveryCardFile, TheFirstBlockIsTheDefault)
{
    const std::string path = CardsDirectory + "/" + GetParam();
    const Config config = LoadConfig(path);
    ASSERT_TRUE(config);
    // The vector is gone after this statement, but the node belongs to config, which lives to the
    // end of the test.
    snd_config_t* first = Children(Child(config.get(), "state")).front();
    UseCardFile(path);
    const ToolRun run = Amixer("--inactive contents");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ActualListing(run.output), ExpectedListing(first));
}

INSTANTIATE_TEST_SUITE_P(Cards, EveryCardFile, ::testing::ValuesIn(CardFiles),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so the extension is cut at the first dot and the dashes are
                             // replaced: "hda-vm-intel.state" becomes "hda_vm_intel". The results
                             // must also differ from each other.
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Every type and flag the real files lack or hold only rarely, in a small
// hand-written card: 64-bit integers, bytes, an enumerated value given by
// number, the most values alsa-lib's value record has, gaps in the numids
// (listed without them), the volatile and inactive flags, a file's own TLV
// and a scale from its dB ends.
TEST_F(VirtualCardTest, AHandWrittenCardOfEveryTypeListsAsItsFile)
{
    std::string values128;
    // Writes pairs of index and value: " 0 -3 1 -2", up to " 6 3", then again from -3 at index 7.
    // The values run through the whole range '-3 - 3' that the control declares, and never leave
    // it.
    for (int i = 0; i < 128; ++i)
        values128 += " " + std::to_string(i) + " " + std::to_string(i % 7 - 3);
    const std::string path = directory.PathOf("every-type.state");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it. The other tests write their files the same way.
    std::ofstream(path) << "state.Every {\n"
                           " control.2 { iface MIXER name 'Wide Volume' value.0 -5000000000 value.1 5000000000\n"
                           "   comment { access 'read write volatile' type INTEGER64 count 2 range '-5000000000 - 5000000000 (step 5)' } }\n"
                           " control.5 { iface MIXER name 'Coefficients' value '00ff7f'\n"
                           "   comment { access 'read write' type BYTES count 3 } }\n"
                           " control.9 { iface MIXER name 'Source' value 2\n"
                           "   comment { type ENUMERATED item.0 A item.1 'B C' item.2 D } }\n"
                           " control.10 { iface PCM device 1 subdevice 2 name 'Channel Map' index 3 value {" + values128 + " }\n"
                           "   comment { access 'read inactive' type INTEGER count 128 range '-3 - 3' } }\n"
                           " control.30 { iface CARD name 'Jack' value off comment.access read comment.type BOOLEAN }\n"
                           " control.31 { iface MIXER name 'Gain Volume' value 10\n"
                           "   comment { type INTEGER range '0 - 40' tlv '0000000100000008fffff63c00010064' } }\n"
                           " control.32 { iface MIXER name 'Line Volume' value 10\n"
                           "   comment { type INTEGER range '0 - 40' dbmin -1200 dbmax 600 tlv 'not hex' } }\n"
                           " control.33 { iface MIXER name 'PCM Volume' value 0\n"
                           "   comment { type INTEGER range '-10239 - 400' dbmin -9999999 dbmax 400 dbvalue.0 0 } }\n"
                           " control.34 { iface MIXER name 'Master Volume' value 127\n"
                           "   comment { type INTEGER range '0 - 127' dbmin -9999999 dbmax 0 dbvalue.0 0 } }\n"
                           "}\n";
    const Config config = LoadConfig(path);
    ASSERT_TRUE(config);
    UseCardFile(path);
    const ToolRun run = Amixer("--inactive contents");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Listing expected = ExpectedListing(Children(Child(config.get(), "state")).front());
    // The comparison below would also hold if both sides lacked the same control, so the number is
    // pinned: nine controls stand in the text above.
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(ActualListing(run.output), expected);
    // Written as control.30 but fifth in the file, so it must be listed as 5.
    EXPECT_NE(run.output.find("numid=5,iface=CARD,name='Jack'\n"), std::string::npos) << run.output;
    // The third control is 'Source', whose value is given by number, not by item name.
    EXPECT_EQ(CgetValues(Amixer("cget numid=3")), "2");
    EXPECT_NE(Amixer("cget numid=10").exitCode, 0);  // past the last
    EXPECT_NE(run.output.find("  | dBscale-min=-25.00dB,step=1.00dB,mute=1\n"), std::string::npos) << run.output;
    // A tlv that is not hexadecimal leaves the scale to the two ends.
    EXPECT_NE(run.output.find("  | dBminmax-min=-12.00dB,max=6.00dB"), std::string::npos) << run.output;
    // A muting scale through the value the file gives with its gain
    // (0 at 0: a hundredth of a dB a step), or half a dB a step without one.
    EXPECT_NE(run.output.find("  | dBminmaxmute-min=-102.39dB,max=4.00dB"), std::string::npos) << run.output;
    // The gains are spelt out here because the comparison of the listings puts a star for the
    // lower end of a muting scale. For this control, 127 steps of half a dB below 0.00dB make
    // -63.50dB; for the one before, -10239 hundredths make -102.39dB.
    EXPECT_NE(run.output.find("  | dBminmaxmute-min=-63.50dB,max=0.00dB"), std::string::npos) << run.output;
    // The values and limits have to come through in 64 bits. Cut to 32 bits, 5000000000 would show
    // as 705032704.
    EXPECT_NE(run.output.find("type=INTEGER64,access=rw-v----,values=2,min=-5000000000,max=5000000000,step=5\n"
                              "  : values=-5000000000,5000000000"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  : values=0x00,0xff,0x7f\n"), std::string::npos) << run.output;
}

// A broken or hostile card file: the card does not open, and the message
// names the file and, where one is at fault, the block and the control.
// Every ALSA program that opens the card reads the file, so none of them
// may crash, hang or take memory without bound on it.
enum class Made { Text, Missing, Fifo, Directory, Path };

// One case: what MakeBrokenFile puts at the path, which block is asked for, and what the error has
// to say.
struct BrokenFile {
    // Also the source of the test's name, so two cases must still differ after every character
    // other than a letter or digit has become an underscore.
    const char* what;
    Made made;
    std::string text;  // the file's text, or for Path the path itself
    const char* id;
    // Searched for inside the real message, so it may be just a part of it, for example without
    // the leading block name.
    std::string message;
};

// Prints the short name alone, as the text of a case can be more than 16 MB long.
void PrintTo(const BrokenFile& c, std::ostream* os)
{
    *os << c.what;
}

// Adds nothing between the pieces, so a piece brings its own blanks: Repeated("{ a ", 2) gives "{
// a { a ".
std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string Card(const std::string& controls)
{
    return "state.X { " + controls + " }";
}

// A control of the given shape, with numid 1 and name A.
std::string Control(const std::string& body)
{
    return Card("control.1 { iface MIXER name A " + body + " }");
}

// The sizes are chosen to pass one limit while keeping under another. 9000 words in one block pass
// the 8192 allowed there but not the 131072 for the file; 17 blocks of 8000 words each stay under
// 8192, yet come to 136000 together. Likewise the long names have 44 bytes or more against 43
// allowed, and the count is 129 against 128. When a limit of the reader changes, the case and its
// message have to change with it.
const BrokenFile BrokenFiles[] = {
    {"missing file", Made::Missing, "", "", "cannot be read"},
    {"syntax error", Made::Text, "state.X { control.1 { iface MIXER", "", "does not parse"},
    {"no state block", Made::Text, "other.X { }", "", "holds no state block"},
    {"unknown block", Made::Text, Control("comment.type BOOLEAN"), "Y", "has no block state.Y"},
    {"unknown type", Made::Text, Control("comment.type FLOAT"), "", "state.X, control.1 ('A'): unknown type FLOAT"},
    {"no type", Made::Text, "state.X { control.3 { iface MIXER name 'B C' value 1 } }", "", "control.3 ('B C'): no type"},
    {"unknown iface", Made::Text, "state.X { control.2 { iface NOWHERE name A comment.type BOOLEAN } }", "",
     "control.2 ('A'): unknown iface NOWHERE"},
    {"range without numbers", Made::Text, "state.X { control.4 { iface MIXER name A comment { type INTEGER range '0 - x' } } }", "",
     "control.4 ('A'): range '0 - x' does not parse"},
    {"range upside down", Made::Text, Control("comment { type INTEGER range '9 - 1' }"), "", "range '9 - 1' does not parse"},
    {"range with a bad step", Made::Text, Control("comment { type INTEGER range '0 - 9 (stride 2)' }"), "",
     "range '0 - 9 (stride 2)' does not parse"},
    {"range with a step left open", Made::Text, Control("comment { type INTEGER range '0 - 9 (step 2' }"), "",
     "range '0 - 9 (step 2' does not parse"},
    {"range beyond 64 bits", Made::Text, Control("comment { type INTEGER64 range '0 - 99999999999999999999' }"), "",
     "range '0 - 99999999999999999999' does not parse"},
    {"integer range missing", Made::Text, Control("comment { type INTEGER }"), "", "no range"},
    {"count beyond the value record", Made::Text, "state.X { control.5 { iface MIXER name A comment { type INTEGER count 129 range '0 - 1' } } }",
     "", "control.5 ('A'): bad count 129"},
    {"value beyond count", Made::Text, "state.X { control.6 { iface MIXER name A value.2 1 comment { type BOOLEAN count 2 } } }", "",
     "control.6 ('A'): value.2 beyond count 2"},
    {"enumerated without items", Made::Text, "state.X { control.7 { iface MIXER name A comment { type ENUMERATED } } }", "",
     "control.7 ('A'): no items"},
    {"bytes that are not hexadecimal", Made::Text, "state.X { control.8 { iface MIXER name A value 'zz' comment { type BYTES count 1 } } }",
     "", "control.8 ('A'): bad value zz"},
    {"name too long", Made::Text, "state.X { control.9 { iface MIXER name '0123456789012345678901234567890123456789 Volume' comment.type BOOLEAN } }",
     "", "control.9 ('0123456789012345678901234567890123456789 Volume'): name longer than 43 bytes"},
    {"a name of 44 bytes", Made::Text, Card("control.9 { iface MIXER name '" + std::string(44, 'n') + "' comment.type BOOLEAN }"),
     "", "control.9 ('" + std::string(44, 'n') + "'): name longer than 43 bytes"},
    {"a negative index", Made::Text, Control("index -1 comment.type BOOLEAN"), "", "control.1 ('A'): bad index -1"},
    {"an include after a quoted text over two lines", Made::Text, "state.X {\n control.1 { iface MIXER name 'A\nB'\n</dev/zero>\n}", "",
     "line 4: includes another file"},

    // A plain value where the format has a block, and a block where it has
    // a value.
    {"a number for the controls", Made::Text, Card("control 5"), "", "state.X, control: not a block of controls"},
    {"a name for the controls", Made::Text, Card("control 'x'"), "", "state.X, control: not a block of controls"},
    {"a number for the cards", Made::Text, "state 5", "", "state: not a block of cards"},
    {"a number for a card", Made::Text, "state.X 5", "", "state.X: not a block of controls"},
    {"a number for a control", Made::Text, Card("control.1 5"), "", "state.X, control.1: not a block"},
    {"a number for the comment", Made::Text, Control("comment 5"), "", "control.1 ('A'): comment is not a block"},
    {"a number for the items", Made::Text, Control("comment { type ENUMERATED item 5 }"), "",
     "control.1 ('A'): item is not a block"},
    {"a block for the name", Made::Text, Card("control.1 { iface MIXER name { a b } comment.type BOOLEAN }"), "",
     "control.1: name is a block, not a value"},
    {"a block for the type", Made::Text, Control("comment { type { a b } }"), "", "control.1 ('A'): type is a block, not a value"},
    {"a block for the count", Made::Text, Control("comment { type BOOLEAN count { a b } }"), "",
     "control.1 ('A'): count is a block, not a value"},

    // What the file is, its size and its depth, before the parser sees it.
    {"a FIFO", Made::Fifo, "", "", "is not a regular file"},
    {"a directory", Made::Directory, "", "", "is not a regular file"},
    {"an endless device", Made::Path, "/dev/zero", "", "is not a regular file"},
    {"larger than 16 MB", Made::Text, Control("comment.type BOOLEAN") + "\n#" + std::string(16 * 1024 * 1024, 'x'), "",
     "is larger than 16 MB"},
    {"100,000 nested braces", Made::Text, Card("x " + Repeated("{ a ", 100000) + Repeated("} ", 100000)), "",
     "line 1: nested deeper than 16 levels"},
    {"100,000 nested brackets", Made::Text, Card("x " + Repeated("[ ", 100000) + Repeated("] ", 100000)), "",
     "line 1: nested deeper than 16 levels"},
    {"a million dotted keys", Made::Text, Card("x" + Repeated(".a", 1000000) + " 1"), "", "line 1: nested deeper than 16 levels"},
    {"dotted keys spaced out", Made::Text, "\n" + Card("x" + Repeated(" . a", 1000000) + " 1"), "",
     "line 2: nested deeper than 16 levels"},
    {"more words in one block than a card has", Made::Text, Card(Repeated("k { } ", 9000)), "",
     "line 1: more than 8192 words in one block"},
    {"more words than a card has", Made::Text, Card(Repeated("b { " + Repeated("k ", 8000) + "} ", 17)), "",
     "line 1: more than 131072 words"},
    {"an include", Made::Text, "state.X {\n</dev/zero>\n}", "", "line 2: includes another file"},

    // Values the control cannot take.
    {"an item beyond the list", Made::Text, Control("value 9 comment { type ENUMERATED item.0 a item.1 b }"), "",
     "control.1 ('A'): value 9 is outside 0 - 1"},
    {"a byte above 255", Made::Text, Control("value.0 300 comment { type BYTES count 2 }"), "",
     "control.1 ('A'): value.0 300 is outside 0 - 255"},
    {"a hexadecimal value", Made::Text, Control("value '0x5' comment { type INTEGER range '0 - 10' }"), "",
     "control.1 ('A'): bad value 0x5"},
    {"count 0", Made::Text, Control("comment { type INTEGER count 0 range '0 - 10' }"), "", "control.1 ('A'): bad count 0 for type INTEGER"},
    {"an item missing", Made::Text, Control("comment { type ENUMERATED item.0 a item.2 c }"), "", "control.1 ('A'): no item.1"},
    {"an item given twice", Made::Text, Control("comment { type ENUMERATED item.1 a item.0 b item.01 c }"), "",
     "control.1 ('A'): item.1 given twice"},
    {"a value given twice", Made::Text, Control("value.1 on value.01 off comment { type BOOLEAN count 2 }"), "",
     "control.1 ('A'): value.1 given twice"},

    // What the parser would take with a meaning of its own, or drop unsaid.
    {"a merge mark before a numid", Made::Text, Card("control.+5 { iface MIXER name A comment.type BOOLEAN }"), "",
     "line 1: the mark '+' before a key, which a card file never has"},
    {"an override mark before a key", Made::Text, "\n" + Control("comment { !type BOOLEAN }"), "",
     "line 2: the mark '!' before a key"},
    {"an unknown access word", Made::Text, Control("comment { access 'read frobnicate' type BOOLEAN }"), "",
     "control.1 ('A'): unknown access word frobnicate"},
    {"dbmin above dbmax", Made::Text, Control("comment { type INTEGER range '0 - 10' dbmin 0 dbmax -100 }"), "",
     "control.1 ('A'): dbmin 0 above dbmax -100"},

    // Numids: decimal, from 1 to 2^31 - 1, each once.
    {"numid 0", Made::Text, Card("control.0 { iface MIXER name A comment.type BOOLEAN }"), "",
     "control.0 ('A'): not a numid from 1 to 2147483647"},
    {"numid 2^31", Made::Text, Card("control.2147483648 { iface MIXER name A comment.type BOOLEAN }"), "",
     "control.2147483648 ('A'): not a numid from 1 to 2147483647"},
    {"numid beyond 32 bits", Made::Text, Card("control.4294967301 { iface MIXER name A comment.type BOOLEAN }"), "",
     "control.4294967301 ('A'): not a numid from 1 to 2147483647"},
    {"a hexadecimal numid", Made::Text, Card("control.0x5 { iface MIXER name A comment.type BOOLEAN }"), "",
     "control.0x5 ('A'): not a numid from 1 to 2147483647"},
    {"a numid spelt twice", Made::Text,
     Card("control.5 { iface MIXER name A comment.type BOOLEAN } control.05 { iface MIXER name B comment.type BOOLEAN }"), "",
     "control.05 ('B'): numid 5 given twice, also as control.5"},
    {"a control given twice", Made::Text,
     Card("control.1 { iface MIXER name A comment.type BOOLEAN } control.2 { iface MIXER name A comment.type BOOLEAN }"), "",
     "control.2 ('A'): the same control as control.1"},
};

// Makes the file a case asks for; its path.
std::string MakeBrokenFile(const BrokenFile& c, const TempDir& directory)
{
    // Also the result for a missing file: nothing is created, and the path names a file that is
    // not there.
    const std::string path = directory.PathOf("broken.state");
    switch (c.made) {
    case Made::Text:
        std::ofstream(path) << c.text;
        break;
    case Made::Fifo:
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    case Made::Directory:
        std::filesystem::create_directory(path);
        break;
    case Made::Path:
        // Here the text is the path itself, such as /dev/zero, and nothing is created or written.
        return c.text;
    case Made::Missing:
        break;
    }
    return path;
}

// One test per entry of BrokenFiles, so a crash or a hang is reported under the name of the case
// that caused it.
class BrokenCardFile : public VirtualCardTest, public ::testing::WithParamInterface<BrokenFile> {};

// Opens the same broken file in two ways, first with amixer and then through the uniaud calls in
// this process. Both must fail and both must give the message.
TEST_P(BrokenCardFile, FailsTheOpenNamingFileAndControl)
{
    const BrokenFile& c = GetParam();
    const std::string path = MakeBrokenFile(c, directory);
    UseCardFile(path, c.id);
    const ToolRun run = Amixer("contents");
    EXPECT_EQ(run.exitCode, 1) << run.output;  // an error exit, not a crash
    EXPECT_NE(run.output.find("card file " + path), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;

    std::vector<std::string> messages;
    // Set before the device is opened, so that the messages of the failing open land in the
    // vector.
    uniaud::SetAlsaErrorSink([&](const std::string& m) { messages.push_back(m); });
    UseDevice();
    // A number below zero is an error here; a card that opened without controls would give 0.
    EXPECT_LT(uniaud_mixer_get_ctls_number(0), 0);
    // Path and reason must stand in the same message. One message that names the file and another
    // that gives the reason would not be enough for a user to find the fault.
    const bool named = std::any_of(messages.begin(), messages.end(), [&](const std::string& m) {
        return m.find("card file " + path) != std::string::npos && m.find(c.message) != std::string::npos;
    });
    EXPECT_TRUE(named) << ::testing::PrintToString(messages);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenCardFile, ::testing::ValuesIn(BrokenFiles),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) {
                             // "100,000 nested braces" becomes "100_000_nested_braces", as a test
                             // name may hold only letters, digits and underscores.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// What a careful reader still takes: the shapes the real files have (an
// empty byte control, a read-only value outside its range) are in the real
// files above; here the hand-written forms beside the refused ones.
TEST_F(VirtualCardTest, TheFormsBesideTheRefusedOnesStillRead)
{
    const std::string path = directory.PathOf("fine.state");
    // These forms stay just inside rules that BrokenFiles breaks: brackets and '<' inside a
    // comment or quotes, a numid with a leading zero, a step with its bracket closed, items out of
    // order but complete, and a name of exactly 43 bytes.
    std::ofstream(path) << "# a comment { [ < .\n"
                           "state.X {\n"
                           " control.010 { iface MIXER name 'Ten < {[' value.0 20 value.1 10\n"
                           "   comment { type INTEGER count 2 range '10 - 20 (step 2)' } }\n"
                           " control.3 { iface MIXER name 'Unset' comment { type INTEGER count 2 range '5 - 9' } }\n"
                           " control.4 { iface MIXER name 'Low' comment { type INTEGER range '-9 - -3' } }\n"
                           " control.5 { iface CARD name 'Firmware' value 1653 comment { access read type INTEGER range '0 - 0' } }\n"
                           " control.6 { iface MIXER name 'Source' value 1 comment { type ENUMERATED item.1 B item.0 A } }\n"
                           " control.7 { iface MIXER name 'Bytes' value 'aBfF' comment { type BYTES count 2 } }\n"
                           " control.8 { iface MIXER name '" + std::string(43, 'n') + "' comment.type BOOLEAN }\n"
                           "}\n";
    UseCardFile(path);
    // Looked up by name, since the numids in the file are not the ones the card lists.
    EXPECT_EQ(CgetValues(Amixer("cget name='Ten < {['")), "20,10");
    EXPECT_EQ(CgetValues(Amixer("cget name='Unset'")), "5,5") << "a missing value starts inside the range";
    // A missing value starts at the number in the range that is nearest to 0: -3 for '-9 - -3',
    // and 5 for '5 - 9' above.
    EXPECT_EQ(CgetValues(Amixer("cget name='Low'")), "-3");
    // The iface is named because amixer looks among the MIXER controls when none is given, and
    // this one is a CARD control.
    EXPECT_EQ(CgetValues(Amixer("cget iface=CARD,name='Firmware'")), "1653") << "the card's own value of a read-only control";
    EXPECT_EQ(CgetValues(Amixer("cget name='Source'")), "1");
    EXPECT_EQ(CgetValues(Amixer("cget name='Bytes'")), "0xab,0xff") << "hexadecimal digits in either case";
    EXPECT_EQ(CgetValues(Amixer("cget name='" + std::string(43, 'n') + "'")), "off") << "a name that fills the field";
}

// Real drivers store writable integers outside their own range, and every
// ALSA program reads them as stored; a write must still fit the range.
TEST_F(VirtualCardTest, AWritableValueOutsideItsRangeIsServedAsStored)
{
    const std::string path = directory.PathOf("outside.state");
    // The stored values leave their ranges in different ways: 232 and -30 lie above and below '-24
    // - 24', 11 is one past the end of '0 - 10', and 5000000000 is both past its limit and too
    // large for 32 bits.
    std::ofstream(path) << "state.X {\n"
                           " control.1 { iface MIXER name 'Front Mic Capture Volume' value.0 232 value.1 -30\n"
                           "   comment { access 'read write' type INTEGER count 2 range '-24 - 24' dbmin -1800 dbmax 1800 } }\n"
                           " control.2 { iface MIXER name 'ALC Capture Target Volume' value 11\n"
                           "   comment { access 'read write' type INTEGER range '0 - 10' } }\n"
                           " control.3 { iface MIXER name 'Wide' value 5000000000\n"
                           "   comment { access 'read write' type INTEGER64 range '0 - 4294967295' } }\n"
                           "}\n";
    UseCardFile(path);
    EXPECT_EQ(CgetValues(Amixer("cget name='Front Mic Capture Volume'")), "232,-30");
    EXPECT_EQ(CgetValues(Amixer("cget name='ALC Capture Target Volume'")), "11");
    EXPECT_EQ(CgetValues(Amixer("cget name='Wide'")), "5000000000");
    UseDevice();
    const int32_t target = NumidOf("ALC Capture Target Volume");
    EXPECT_EQ(uniaud_mixer_get_value(0, target, 0), 11);
    // 11 is the very value the control holds at this point. Writing it back is still refused,
    // because a write is measured against the range and not against the stored value.
    EXPECT_LT(uniaud_mixer_put_value(0, target, 11, 0), 0) << "a write outside the range is refused";
    EXPECT_EQ(uniaud_mixer_put_value(0, target, 10, 0), 0);
    // Read with amixer after a write through uniaud, so the new value has to reach other programs
    // that open the card.
    EXPECT_EQ(CgetValues(Amixer("cget name='ALC Capture Target Volume'")), "10");
}

// Every block of every real card opens, also with its read-only controls
// made writable, as the comparison benchmarks run them: the Scarlett's
// "Firmware Version" is then a writable 1653 of 0 - 0.
TEST_P(EveryCardFile, EachBlockOpensWithItsReadOnlyControlsMadeWritable)
{
    std::ifstream original(CardsDirectory + "/" + GetParam());
    std::stringstream text;
    text << original.rdbuf();
    std::string writable = text.str();
    // The search text ends with the line end and is 12 characters long, so only lines whose access
    // is exactly "read" match and quoted word lists stay as they are. The search goes on from the
    // same place after a replacement; this ends because the new text does not hold the old one.
    for (std::size_t at = 0; (at = writable.find("access read\n", at)) != std::string::npos;)
        writable.replace(at, 12, "access 'read write'\n");
    const std::string path = directory.PathOf("writable.state");
    std::ofstream(path) << writable;
    const Config config = LoadConfig(path);
    ASSERT_TRUE(config);
    for (snd_config_t* block : Children(Child(config.get(), "state"))) {
        SCOPED_TRACE("state." + Id(block));
        UseCardFile(path, Id(block));
        const ToolRun run = Amixer("--inactive contents");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Compares only how many controls are listed. The text of the entries is compared for the
        // unchanged files in AmixerListsEachBlockAsTheFileHoldsIt.
        EXPECT_EQ(ActualListing(run.output).size(), ExpectedListing(block).size());
    }
}

// The forms a careful reader takes although alsactl writes none of them: a
// byte order mark from an editor, and the access flags the card cannot
// express (dropped, but known).
TEST_F(VirtualCardTest, AByteOrderMarkAndTheOtherAccessWordsAreTaken)
{
    const std::string path = directory.PathOf("marked.state");
    // The last escape ends before the 's' because that is no hexadecimal digit. A following letter
    // from a to f would be read as part of the escape, and the literal would have to be split.
    std::ofstream(path) << "\xEF\xBB\xBFstate.X {\n"
                           " control.1 { iface MIXER name 'A' value on\n"
                           "   comment { access 'read write user lock owner tlv_read tlv_write tlv_command' type BOOLEAN } }\n"
                           " control.2 { iface MIXER name 'B' value 3\n"
                           "   comment { access 'read locked volatile inactive' type INTEGER range '0 - 9' } }\n"
                           "}\n";
    UseCardFile(path);
    const ToolRun a = Amixer("cget name='A'");
    // Checks just the first two places of the column, which show read and write; the places after
    // them are left open.
    EXPECT_NE(a.output.find("access=rw"), std::string::npos) << a.output;
    EXPECT_EQ(CgetValues(a), "on");
    const ToolRun b = Amixer("--inactive cget name='B'");
    // "volatile" and "inactive" show in their places, while "locked" leaves the fifth place a
    // dash.
    EXPECT_NE(b.output.find("access=r-iv----"), std::string::npos) << b.output;
}

const std::string Headset = CardsDirectory + "/usb-headset-plus-pch-hdmi.state";
const std::string Bcm2835 = CardsDirectory + "/rpi-bcm2835-legacy.state";

// Each card file keeps its own values: switching cards starts the other
// card from its file, and coming back finds the values left there.
TEST_F(VirtualCardTest, EachCardFileKeepsItsOwnValues)
{
    UseCardFile(Headset, "Headset");
    // Values other than the file's, so the check after switching back can tell kept values from
    // fresh ones.
    ASSERT_EQ(Amixer("cset name='Headphone Playback Volume' 3,4").exitCode, 0);
    UseCardFile(Headset, "PCH");
    // Another block of the same file: it must show its own value from the file, untouched by the
    // write to the first block.
    EXPECT_EQ(CgetValues(Amixer("cget name='Master Playback Volume'")), "87");
    UseCardFile(Headset, "Headset");
    EXPECT_EQ(CgetValues(Amixer("cget name='Headphone Playback Volume'")), "3,4");

    // The same values seen through uniaud: the 4 that amixer wrote is read on channel 1, and the 5
    // written here must show up in amixer.
    UseDevice();
    const int32_t headphone = NumidOf("Headphone Playback Volume");
    EXPECT_EQ(uniaud_mixer_get_value(0, headphone, 1), 4);
    // The value comes before the channel in this call, so this writes 5 to channel 1 and leaves
    // the 3 on channel 0.
    EXPECT_EQ(uniaud_mixer_put_value(0, headphone, 5, 1), 0);
    EXPECT_EQ(CgetValues(Amixer("cget name='Headphone Playback Volume'")), "3,5");
}

// A card file that has changed (another range here) no longer fits the
// values kept for it: the card starts again from the file's values.
TEST_F(VirtualCardTest, AStateKeptForAnotherCardIsStartedAfresh)
{
    std::ifstream original(CardsDirectory + "/hda-vm-intel.state");
    std::stringstream text;
    text << original.rdbuf();
    const std::string path = directory.PathOf("mine.state");
    std::ofstream(path) << text.str();
    UseCardFile(path);
    // Makes the kept value differ from the file's 127; otherwise the last check could not tell a
    // fresh start from a kept state.
    ASSERT_EQ(Amixer("cset name='Master Playback Volume' 10").exitCode, 0);
    EXPECT_EQ(CgetValues(Amixer("cget name='Master Playback Volume'")), "10");

    std::string changed = text.str();
    // The search for the range starts at the control's name, because other controls can have the
    // same range. If the name is missing, the outer search starts past the end and finds nothing,
    // so the assertion below covers both.
    const std::size_t range = changed.find("range '0 - 127'", changed.find("name 'Master Playback Volume'"));
    ASSERT_NE(range, std::string::npos);
    // 15 is the length of the range text that was searched for.
    changed.replace(range, 15, "range '0 - 200'");
    std::ofstream(path) << changed;
    // 10 would fit the new range '0 - 200' as well, but the kept value is dropped because the
    // control itself has changed.
    EXPECT_EQ(CgetValues(Amixer("cget name='Master Playback Volume'")), "127");
}

// Both limits belong to the range: -10239 is taken, while -10240 and 401, one step outside on each
// side, are refused.
TEST_F(VirtualCardTest, NegativeRangesTakeTheirValuesAndRefuseOthers)
{
    UseCardFile(Bcm2835);
    UseDevice();
    const int32_t pcm = NumidOf("PCM Playback Volume");
    uniaud::snd_ctl_elem_info info{};
    ASSERT_EQ(uniaud_mixer_get_ctl_info(0, pcm, &info), 0);
    EXPECT_EQ(info.value.integer.min, -10239);
    EXPECT_EQ(info.value.integer.max, 400);
    EXPECT_EQ(uniaud_mixer_put_value(0, pcm, -10239, 0), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, pcm, 0), -10239);
    EXPECT_LT(uniaud_mixer_put_value(0, pcm, -10240, 0), 0);
    EXPECT_LT(uniaud_mixer_put_value(0, pcm, 401, 0), 0);
    // The refused writes must leave the last good value in place.
    EXPECT_EQ(CgetValues(Amixer("cget name='PCM Playback Volume'")), "-10239");
}

// uniaud_mixer_get_value cannot tell -1994 from an error code; the call of
// our own answers the status and the value apart.
TEST_F(VirtualCardTest, AValueBelowZeroIsReadApartFromTheStatus)
{
    UseCardFile(Bcm2835);
    UseDevice();
    const int32_t pcm = NumidOf("PCM Playback Volume");
    ASSERT_EQ(uniaud_mixer_put_value(0, pcm, -1994, 0), 0);
    // 7 is neither the value written nor a status, so a call that does not fill the output is
    // noticed.
    int32_t value = 7;
    EXPECT_EQ(uniaud_mixer_read_value(0, pcm, 0, &value), 0);
    EXPECT_EQ(value, -1994);
    EXPECT_EQ(uniaud_mixer_get_value(0, pcm, 0), -1994) << "the driver interface's own call stays as it is";

    // Set again so that the failing reads below can be shown to leave it untouched.
    value = 7;
    EXPECT_EQ(uniaud_mixer_read_value(0, pcm, 1, &value), -EINVAL) << "a mono control has no channel 1";
    // A control that does not exist gives another error than a channel that does not exist.
    EXPECT_EQ(uniaud_mixer_read_value(0, 9999, 0, &value), -ENOENT);
    EXPECT_EQ(value, 7) << "a failed read leaves the value alone";
    // A missing output pointer is answered with an error and must not crash the caller.
    EXPECT_EQ(uniaud_mixer_read_value(0, pcm, 0, nullptr), -EINVAL);
}

// The Scarlett's monitor volumes follow its knob: the info record says so.
TEST_F(VirtualCardTest, TheAccessBitsSayWhichControlsMayBeWritten)
{
    UseCardFile(CardsDirectory + "/usb-focusrite-scarlett-plus-hda-3cards.state", "USB");
    UseDevice();
    const auto access = [this](const std::string& name) {
        uniaud::snd_ctl_elem_info info{};
        EXPECT_EQ(uniaud_mixer_get_ctl_info(0, NumidOf(name), &info), 0) << name;
        // Only the read and write bits are compared, so further bits in the record, for a dB scale
        // for instance, do not disturb the result.
        return info.access & (uniaud::ElemAccessRead | uniaud::ElemAccessWrite);
    };
    EXPECT_EQ(access("Master HW Playback Volume"), uniaud::ElemAccessRead);
    EXPECT_EQ(access("Line 03 Playback Volume"), uniaud::ElemAccessRead | uniaud::ElemAccessWrite);
    // The write is refused with the error for a missing right, in line with the access bits
    // checked above.
    EXPECT_EQ(uniaud_mixer_put_value(0, NumidOf("Master HW Playback Volume"), 100, 0), -EPERM);
}

TEST_F(VirtualCardTest, ReadOnlyControlsOfAFileRefuseWrites)
{
    UseCardFile(Bcm2835);
    // The same refusal seen through amixer, which shows the error as text. The iface is part of
    // the name here because the control is a PCM one, and amixer assumes MIXER when none is given.
    const ToolRun run = Amixer("cset iface=PCM,name='IEC958 Playback Con Mask' 0");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Operation not permitted"), std::string::npos) << run.output;
    // Still 0x02 in the first byte, so the refused write of 0 has changed nothing.
    EXPECT_EQ(CgetValues(Amixer("cget iface=PCM,name='IEC958 Playback Con Mask'")), "[AES0=0x02 AES1=0x00 AES2=0x00 AES3=0x00]");
}

}  // namespace
