#pragma once
// The ALSA backend of the driver interface is made by MakeAlsaBackend
// (Backend.h). This header adds what the program and the tests need around
// it: where alsa-lib's own messages go, and how versions are read.

#include "uniaud/Backend.h"

#include <functional>
#include <string>
#include <string_view>

namespace uniaud {

// alsa-lib prints its own diagnostics to the terminal unless told otherwise.
// Once MakeAlsaBackend has run they go to this sink instead, one message per
// call, in alsa-lib's form ("ALSA lib control.c:1528:(snd_ctl_open_noupdate)
// Invalid CTL nosuch"). Without a sink, or with an empty one, they are
// discarded. The sink is called on the thread that made the failing call.
void SetAlsaErrorSink(std::function<void(const std::string&)> sink);

// The first "major.minor" in a version text as major * 100 + minor:
// "Advanced Linux Sound Architecture Driver Version k6.1.0." gives 601,
// "1.2.8" gives 102. -EINVAL when the text holds no such number.
int32_t ParseAlsaVersion(std::string_view text);

}  // namespace uniaud
