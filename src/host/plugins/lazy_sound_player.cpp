/*
 * Defers loading the sound library to the first play(), then passes that sound and later ones to
 * the player made by the library's factory.
 */
#include "lazy_sound_player.h"

#include "sound_module/sound_module.h"

#include <QDir>
#include <QLibrary>
#include <QtDebug>

namespace host::plugins {

LazySoundPlayer::LazySoundPlayer(QString directory) : directory_(std::move(directory)) {}

// The player goes before its library's code is unloaded.
LazySoundPlayer::~LazySoundPlayer() { player_.reset(); }

void LazySoundPlayer::play(const QString &asset) {
    if (!tried_) {
        // Set before the attempt: after a failed load, later sounds are skipped without another
        // try or warning.
        tried_ = true;
        library_ = std::make_unique<QLibrary>(QDir(directory_).absoluteFilePath(QLatin1String(sound_module::kLibraryFile)));
        const auto factory = reinterpret_cast<sound_module::Factory>(library_->resolve(sound_module::kFactorySymbol));
        if (factory)
            player_.reset(factory());
        else
            qWarning().noquote() << "No sound:" << library_->errorString();
    }
    if (player_) player_->play(asset);
}

} // namespace host::plugins
