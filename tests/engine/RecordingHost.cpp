/*
 * Keeps the routines' messages in memory and sends control writes on to the engine's free
 * functions; the leading :: is needed because the members of the same name would hide those and
 * call themselves.
 */
#include "RecordingHost.h"

#include "engine/WriteThrough.h"

void RecordingHost::Log(const std::string& text)
{
    log.push_back(text);
}

void RecordingHost::ShowError(const std::string& text)
{
    log.push_back("Error: " + text);
    questions.push_back(text);
}

void RecordingHost::ShowWarning(const std::string& text)
{
    log.push_back("Warning: " + text);
    questions.push_back(text);
}

void RecordingHost::WriteVolumeControl(int32_t volumeId, int32_t value, int32_t channel)
{
    ::WriteVolumeControl(*this, card_, volumeId, value, channel);
}

void RecordingHost::WriteSwitchControl(int32_t switchId, bool state, int32_t channel)
{
    ::WriteSwitchControl(*this, card_, switchId, state, channel, SwitchValuesOf(channels, switchId));
}
