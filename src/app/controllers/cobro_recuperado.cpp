/*
 * Reads the saved sale through one shared provider and turns a damaged file into a message shown
 * once. Sharing matters because recuperar moves a damaged file away: a second read would find no
 * file and report no damage.
 */
#include "controllers/cobro_recuperado.h"

std::optional<QString> AvisoCobroDanadoNotifier::build() {
    const cobro_guardado::Recuperado recuperado = ref().watch(cobro_recuperado::recuperadoProvider);
    if (!recuperado.danado) return std::nullopt;
    return cobro_recuperado::mensajeDeDanado(recuperado);
}

std::optional<QString> AvisoCobroDanadoNotifier::tomar() {
    // The copy is taken before the state is cleared, so the first caller gets the message and the
    // next gets none.
    std::optional<QString> aviso = state();
    if (aviso) setState(std::nullopt);
    return aviso;
}

namespace cobro_recuperado {

const state::Provider<cobro_guardado::Recuperado> recuperadoProvider{
    [](state::Ref ref) {
        // Without a session or directory the result is empty and not marked as damaged.
        const std::optional<QString> archivo = cobro_guardado::archivoDeLaSesion(ref);
        return archivo ? cobro_guardado::recuperar(*archivo) : cobro_guardado::Recuperado{};
    },
    {.name = QStringLiteral("cobroRecuperadoProvider"), .sessionScoped = true}};

const state::NotifierProvider<AvisoCobroDanadoNotifier> avisoProvider{
    {.name = QStringLiteral("avisoCobroDanadoProvider"), .sessionScoped = true}};

QString mensajeDeDanado(const cobro_guardado::Recuperado &recuperado) {
    QString texto = QStringLiteral("No se pudo recuperar el cobro con tarjeta guardado: el archivo está dañado.");
    // Left out when the file could not be moved, as there is no new name to give.
    if (recuperado.apartadoComo) texto += QStringLiteral(" Quedó aparte como ") + *recuperado.apartadoComo + '.';
    return texto;
}

} // namespace cobro_recuperado
