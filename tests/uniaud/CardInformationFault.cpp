#include "CardInformationFault.h"

#include <alsa/asoundlib.h>

namespace {

int failCode = 0;  // 0: alsa-lib answers

}  // namespace

CardInformationFault::CardInformationFault(int code)
{
    failCode = code;
}

CardInformationFault::~CardInformationFault()
{
    failCode = 0;
}

// The linker's --wrap names: the backend's calls of snd_ctl_card_info land
// here, and __real_snd_ctl_card_info is alsa-lib's.
extern "C" int __real_snd_ctl_card_info(snd_ctl_t* ctl, snd_ctl_card_info_t* info);

extern "C" int __wrap_snd_ctl_card_info(snd_ctl_t* ctl, snd_ctl_card_info_t* info)
{
    return failCode != 0 ? failCode : __real_snd_ctl_card_info(ctl, info);
}
