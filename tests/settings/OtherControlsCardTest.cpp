// The controls no channel shows, on every real card: the strips are checked
// against a reading of `amixer --inactive contents` made here from the
// kernel's naming scheme (a volume "<stem> Volume" is a channel under one of
// the volume options, and its switch is "<stem> Switch" of the same index),
// not by the code under test. Each writable choice and switch then goes
// round the snapshot: saved, changed on the card, restored.

#include "RecordingHost.h"
#include "CardBlocks.h"
#include "VirtualCardFixture.h"
#include "engine/ControlDiscovery.h"
#include "engine/OtherControls.h"
#include "settings/IniFile.h"
#include "settings/OtherSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace {

// One control as amixer prints it over two lines: the "numid=" line gives iface, name and index,
// the "; type=" line the rest. The numid itself is dropped, since controls are matched by name and
// index.
struct Listed {
    std::string iface;
    std::string name;
    int32_t index = 0;
    std::string type;
    bool writable = false;
    int32_t values = 0;
};

// Returns the text between "key=" and the next comma, or an empty string without the key. For the
// last field find() gives npos, and substr cuts the oversized length at the end of the line. The
// first match wins, so the caller must cut off text that could hold the key by chance.
std::string Field(const std::string& line, const std::string& key)
{
    const std::size_t at = line.find(key + "=");
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + key.size() + 1;
    return line.substr(start, line.find(',', start) - start);
}

// numid=5,iface=MIXER,name='Line Jack',index=1 and its "; type=..." line.
std::vector<Listed> ReadAmixerContents(const std::string& output)
{
    std::vector<Listed> listed;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("numid=")) {
            Listed control;
            control.iface = Field(line, "iface");
            const std::size_t start = line.find("name='") + 6;
            std::size_t end = start;
            // A quote ends the name only before a comma or at the end of the line, so
            // name='A'B',index=1 gives A'B.
            while ((end = line.find('\'', end)) != std::string::npos && end + 1 < line.size() && line[end + 1] != ',')
                ++end;
            control.name = line.substr(start, end - start);
            // The index is looked for behind the closing quote only, so that "index=" inside a
            // name is not taken for the field.
            const std::string rest = end == std::string::npos ? std::string() : line.substr(end);
            const std::string index = Field(rest, "index");
            control.index = index.empty() ? 0 : std::stoi(index);
            listed.push_back(control);
        } else if (line.starts_with("  ; type=") && !listed.empty()) {
            // This line belongs to the control pushed last. Item and value lines match neither
            // prefix and are passed over.
            listed.back().type = Field(line, "type");
            // The second character of the access field is the write flag: "rw------" is writable,
            // "r-------" is not.
            listed.back().writable = Field(line, "access").substr(1, 1) == "w";
            listed.back().values = std::stoi(Field(line, "values"));
        }
    }
    return listed;
}

// Gives the same words as ExpectedStrips uses for its kinds; the two sets are compared by them, so
// a change here needs one there.
std::string KindText(OtherKind kind)
{
    switch (kind) {
    case OtherKind::Choice:
        return "choice";
    case OtherKind::Switch:
        return "switch";
    case OtherKind::Level:
        return "level";
    case OtherKind::Lamp:
        return "lamp";
    }
    return "?";
}

using Strip = std::tuple<std::string, std::string, int32_t, int32_t, bool>;  // kind, name, index, values, read-only

// Works in two passes, because a switch may be listed before the volume that claims it: first the
// names and indexes the channels take, then a strip for each control left over.
std::set<Strip> ExpectedStrips(const std::vector<Listed>& listed)
{
    std::set<std::pair<std::string, int32_t>> channelControls;
    for (const Listed& c : listed) {
        const std::size_t blank = c.name.rfind(' ');
        if (c.iface != "MIXER" || c.type != "INTEGER" || blank == std::string::npos ||
            c.name.substr(blank + 1) != "Volume")
            continue;
        channelControls.insert({c.name, c.index});
        // Added whether or not the card has such a switch; an entry that matches nothing has no
        // effect. "Master Playback Volume" at index 0 thus also claims "Master Playback Switch" at
        // index 0, but not the one at index 1.
        channelControls.insert({c.name.substr(0, blank) + " Switch", c.index});
    }
    std::set<Strip> strips;
    for (const Listed& c : listed) {
        if ((c.iface != "MIXER" && c.iface != "CARD") || channelControls.contains({c.name, c.index}))
            continue;
        std::string kind;
        if (c.type == "ENUMERATED")
            kind = "choice";
        else if (c.type == "BOOLEAN")
            kind = c.writable ? "switch" : "lamp";
        else if (c.type == "INTEGER")
            kind = "level";
        else
            continue;
        // A level shows two values at most, so an INTEGER control with 8 values is expected as a
        // strip with 2.
        const int32_t most = kind == "level" ? 2 : MaxOtherValues;
        strips.insert({kind, c.name, c.index, std::min(c.values, most), !c.writable});
    }
    return strips;
}

class OtherControlsCard : public VirtualCardTest, public ::testing::WithParamInterface<CardBlock> {
protected:
    // Reads the card afresh: the full control lists first, then the ones no channel shows, then
    // their values. The second test calls it again after each change, since a list read earlier
    // does not follow the card.
    OtherControlList ReadStrips(RecordingHost& host)
    {
        MixerControlList mixer;
        MixerControlList card;
        BuildControlsList(0, uniaud_mixer_get_ctls_number(0), mixer, host, &card);
        OtherControlList others = OtherControlsOf(mixer, card);
        ReadOtherControls(0, others, host);
        return others;
    }
};

TEST_P(OtherControlsCard, ShowEveryControlNoChannelShowsAsAStripOfItsKind)
{
    const CardBlock& block = GetParam();
    UseCardFile(CardsDirectory + "/" + block.file + ".state", block.id);
    const ToolRun amixer = Amixer("--inactive contents");
    ASSERT_EQ(amixer.exitCode, 0) << amixer.output;
    UseDevice();
    RecordingHost host;
    const OtherControlList others = ReadStrips(host);
    EXPECT_TRUE(host.questions.empty());
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty log.
    EXPECT_TRUE(host.log.empty()) << host.log.front();

    std::set<Strip> found;
    std::map<std::string, int> perKind;
    for (const OtherControl& c : others) {
        found.insert({KindText(c.kind), c.name, c.index, static_cast<int32_t>(c.values.size()), c.readOnly});
        // A lamp is read-only by its kind, so only the other kinds are marked.
        ++perKind[KindText(c.kind) + (c.readOnly && c.kind != OtherKind::Lamp ? " (read-only)" : "")];
        if (c.kind == OtherKind::Choice) {
            EXPECT_FALSE(c.items.empty()) << c.name;
            // The cast turns a negative value into a huge one, so this one comparison catches both
            // ends of the range.
            for (int32_t v : c.values)
                EXPECT_LT(static_cast<std::size_t>(v), c.items.size()) << c.name;
        }
    }
    EXPECT_EQ(found, ExpectedStrips(ReadAmixerContents(amixer.output)));
    std::string counts;
    for (const auto& [kind, n] : perKind)
        counts += " " + std::to_string(n) + " " + kind;
    RecordProperty("strips", counts);
    std::cout << "[ strips  ] " << block.file << " " << block.id << ":" << (counts.empty() ? " none" : counts) << "\n";
}

// Another value for each writable control: the next item, the other state.
int32_t Changed(const OtherControl& c, int32_t value)
{
    // Wraps round: with 3 items, 2 becomes 0. A choice with a single item would get its own value
    // back, which is why the test skips those.
    if (c.kind == OtherKind::Choice)
        return (value + 1) % static_cast<int32_t>(c.items.size());
    if (c.kind == OtherKind::Switch)
        return value == 0 ? 1 : 0;
    // A level goes to its minimum, or to its maximum if it is already there: in -4..4, 3 becomes
    // -4 and -4 becomes 4.
    return value == c.min ? c.max : c.min;
}

TEST_P(OtherControlsCard, EveryChoiceAndSwitchComesBackFromTheSnapshot)
{
    const CardBlock& block = GetParam();
    UseCardFile(CardsDirectory + "/" + block.file + ".state", block.id);
    UseDevice();
    RecordingHost host;
    OtherControlList saved = ReadStrips(host);
    IniFile ini(directory.Path() + "/Korbello.ini");
    // Must come before the writes below. The list itself stays untouched as the reference for the
    // comparisons.
    SaveOtherState(ini, saved);

    int changed = 0;
    for (const OtherControl& c : saved) {
        if (c.readOnly || (c.kind == OtherKind::Choice && c.items.size() < 2))
            continue;
        for (std::size_t ch = 0; ch < c.values.size(); ++ch) {
            // Writes to the card directly, past the host and the records, so the list has to be
            // read again before the restore.
            ASSERT_EQ(uniaud_mixer_put_value(0, c.id, Changed(c, c.values[ch]), static_cast<int32_t>(ch)), 0) << c.name;
            ++changed;
        }
    }
    OtherControlList now = ReadStrips(host);
    // A card without a writable control changes nothing, and the two lists are then rightly equal.
    if (changed > 0) {
        ASSERT_NE(now, saved);
    }
    // The restore writes only values that differ from the records it is given, so it needs the
    // changed list; given the saved one it would find nothing to do.
    RestoreOtherState(ini, now, host);
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(now, saved) << "the records hold the restored values";
    // Reading the card again shows that the writes arrived there and were not just noted in the
    // records.
    EXPECT_EQ(ReadStrips(host), saved) << "and so does the card";
}

INSTANTIATE_TEST_SUITE_P(Cards, OtherControlsCard, ::testing::ValuesIn(CardBlocks),
                         [](const ::testing::TestParamInfo<CardBlock>& info) {
                             std::string name = std::string(info.param.file) + "_" + info.param.id;
                             // Test names may hold only letters, digits and underscores, so the
                             // hyphens have to go.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
