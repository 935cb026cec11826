#pragma once
// alsa-lib answers an external plugin's card information itself, so the
// virtual card cannot make that query fail. uniaud_tests is linked with
// alsa-lib's snd_ctl_card_info wrapped: while a CardInformationFault is in
// scope, every card information query of the ALSA backend answers its code
// without asking alsa-lib; the device and every other call work as before.

class CardInformationFault {
public:
    explicit CardInformationFault(int code);
    ~CardInformationFault();
    CardInformationFault(const CardInformationFault&) = delete;
    CardInformationFault& operator=(const CardInformationFault&) = delete;
};
