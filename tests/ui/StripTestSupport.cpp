/*
 * Turns what a strip does and where its parts stand into plain values that the tests compare with
 * ==. RecordEvents hangs three callbacks on a strip, and they append to one list, so the list
 * keeps the order in which the strip fired them; MakeStrip builds a strip wired this way. Placed
 * turns Qt's top-down geometry into boxes measured from the parent's lower edge. The stream
 * operators print both kinds of value when an expectation fails.
 */
#include "StripTestSupport.h"

std::ostream& operator<<(std::ostream& out, const StripEvent& event)
{
    static constexpr const char* kinds[] = {"Vol", "Sw", "PresParam"};
    // The kind is the index into the names above, so these must stand in the order of
    // StripEventKind.
    return out << kinds[static_cast<int>(event.kind)] << "(id " << event.id << ", idx " << event.idx << ", value "
               << event.value << ", channel " << event.channel << ")";
}

StripEvent VolChanged(TVantorControl* sender, int32_t id, int32_t idx, int32_t value, int32_t channel)
{
    return {StripEventKind::Vol, sender, id, idx, value, channel};
}

StripEvent SwChanged(TVantorControl* sender, int32_t id, int32_t idx, bool state, int32_t channel)
{
    return {StripEventKind::Sw, sender, id, idx, state ? 1 : 0, channel};
}

StripEvent PresParamChanged(TVantorControl* sender)
{
    return {StripEventKind::PresParam, sender, 0, 0, 0, 0};
}

void RecordEvents(TVantorControl& strip, std::vector<StripEvent>& events)
{
    // The callbacks keep a reference to the list, which must therefore outlive the strip's last
    // event.
    strip.SetOnVolChange([&events](TVantorControl* sender, int32_t id, int32_t idx, int32_t value, int32_t channel) {
        events.push_back(VolChanged(sender, id, idx, value, channel));
    });
    strip.SetOnSwChange([&events](TVantorControl* sender, int32_t id, int32_t idx, bool state, int32_t channel) {
        events.push_back(SwChanged(sender, id, idx, state, channel));
    });
    strip.SetOnPresParamChanged([&events](TVantorControl* sender) { events.push_back(PresParamChanged(sender)); });
}

TVantorControl& StripFixture::MakeStrip(bool stereo, bool stackVertical, uint32_t color)
{
    // A second call destroys the earlier strip and ends references to it; events recorded so far
    // stay in the list.
    strip_ = std::make_unique<TVantorControl>(nullptr, stereo, stackVertical, color);
    RecordEvents(*strip_, events);
    return *strip_;
}

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "Left " << box.left << ", Bottom " << box.bottom << "; " << box.width << " x " << box.height;
}

namespace {

Box BoxOf(const QRect& r, int parentHeight)
{
    // QRect::bottom() is top + height - 1, hence the extra 1: in a parent 84 high, a child at top
    // 16 with height 16 has bottom() 31 and gets 84 - 31 - 1 = 52.
    return Box{r.left(), parentHeight - r.bottom() - 1, r.width(), r.height()};
}

}  // namespace

std::optional<Box> Placed(const QWidget* child)
{
    if (!child)
        return std::nullopt;
    return BoxOf(child->geometry(), child->parentWidget()->height());
}

std::optional<Box> Placed(const ValueText* value, const QWidget& strip)
{
    if (!value)
        return std::nullopt;
    return BoxOf(value->geometry(), strip.height());
}
