#pragma once

#include "core/platform/services.h"

#include <memory>

class QLibrary;

namespace host::plugins {

// Plays through the sound library, loaded from `directory` on the first sound: the audio
// stack costs nothing until a sound is wanted. A library that cannot be loaded means silence.
class LazySoundPlayer final : public platform::SoundPlayer {
public:
    explicit LazySoundPlayer(QString directory);
    ~LazySoundPlayer() override;

    void play(const QString &asset) override;
    // True once the library has been loaded and its player made.
    bool loaded() const { return player_ != nullptr; }

private:
    QString directory_;
    bool tried_ = false;
    std::unique_ptr<QLibrary> library_;
    std::unique_ptr<platform::SoundPlayer> player_;
};

} // namespace host::plugins
