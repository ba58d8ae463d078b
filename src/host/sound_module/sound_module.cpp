// The sound player over Qt Multimedia, in a library of its own: the host loads it on the first
// sound, so the audio stack stays out of the start.
#include "sound_module.h"

#include <QHash>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace {

class SoundEffectPlayer final : public platform::SoundPlayer {
public:
    void play(const QString &asset) override {
        auto &effect = effects_[asset];
        if (!effect) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(asset.startsWith(u':') ? QUrl(QStringLiteral("qrc") + asset) : QUrl::fromLocalFile(asset));
        }
        // Without an audio device this plays nothing and reports nothing.
        effect->stop();
        effect->play();
    }

private:
    QHash<QString, std::shared_ptr<QSoundEffect>> effects_;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::SoundPlayer *velmora_sound_player_new() { return new SoundEffectPlayer(); }
