// The sound library is loaded on the first sound, not at start.
#include "plugins/lazy_sound_player.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sound_tests {

// A shared library loaded into the process appears by path in its memory map, so this sees the
// real loading and not just what the player reports.
bool audioStackMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// The first check needs a process where nothing has loaded the library yet.
TEST(LazySound, TheAudioStackLoadsOnTheFirstSoundAndLaterSoundsReuseIt) {
    host::plugins::LazySoundPlayer player(QStringLiteral(VELMORA_BUILD_DIR));
    EXPECT_FALSE(audioStackMapped());
    EXPECT_FALSE(player.loaded());
    player.play(QStringLiteral(":/assets/audio/beep.wav"));
    EXPECT_TRUE(player.loaded());
    EXPECT_TRUE(audioStackMapped());
    player.play(QStringLiteral(":/assets/audio/beep.wav"));
    EXPECT_TRUE(player.loaded());
}

TEST(LazySound, WithoutTheLibraryEverySoundIsSilence) {
    QTemporaryDir empty;
    host::plugins::LazySoundPlayer player(empty.path());
    player.play(QStringLiteral(":/assets/audio/beep.wav"));
    // The second call covers playing again after a failed load, which must stay silent as well.
    player.play(QStringLiteral(":/assets/audio/beep.wav"));
    EXPECT_FALSE(player.loaded());
    EXPECT_FALSE(audioStackMapped());
}

} // namespace sound_tests
