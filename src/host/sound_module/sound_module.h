#pragma once

#include "core/platform/services.h"

// The sound library exports one function: a new player, owned by the caller.
namespace sound_module {
using Factory = platform::SoundPlayer *(*)();
inline constexpr const char *kFactorySymbol = "velmora_sound_player_new";
inline constexpr const char *kLibraryFile = "libvelmora_sound.so";
} // namespace sound_module
