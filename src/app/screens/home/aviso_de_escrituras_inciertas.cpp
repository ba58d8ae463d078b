#include "screens/home/aviso_de_escrituras_inciertas.h"

#include "controllers/escrituras_inciertas.h"
#include "core/widgets/escritura_incierta_dialog.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/plain_label.h"

#include <QPointer>
#include <QTimer>

namespace aviso_de_escrituras_inciertas {

namespace {

// Whether the list was shown in this session.
const state::Provider<std::shared_ptr<bool>> mostradoProvider{
    [](state::Ref) { return std::make_shared<bool>(false); },
    {.name = QStringLiteral("avisoDeEscriturasInciertasProvider"), .sessionScoped = true}};

QString texto(const std::vector<EscrituraIncierta> &escrituras) {
    QString t = QStringLiteral("No sabemos si el servidor registró estas operaciones:\n");
    for (const EscrituraIncierta &e : escrituras) t += QStringLiteral("\n• ") + escritura_incierta_dialog::resumen(e);
    t += QStringLiteral("\n\nPara terminar cada una, abrí la misma operación donde se hizo (el pago del cliente o del "
                        "proveedor, el ajuste del artículo, el documento) y enviala de nuevo: no se registrará dos veces.");
    return t;
}

} // namespace

void mostrarSiHay(QWidget *pagina, state::Consumer &consumer) {
    const std::shared_ptr<bool> mostrado = consumer.read(mostradoProvider);
    const std::vector<EscrituraIncierta> escrituras = escrituras_inciertas::todas(consumer);
    if (*mostrado || escrituras.empty()) return;
    *mostrado = true;
    const QPointer<QWidget> vivo(pagina);
    // Over the page once it is in its window.
    QTimer::singleShot(0, pagina, [vivo, cuerpo = texto(escrituras)] {
        if (!vivo) return;
        auto *dialog = new FormDialog({.titulo = QStringLiteral("Operaciones sin confirmar"),
                                       .confirmar = QStringLiteral("Entendido"),
                                       .cancelar = QString()},
                                      vivo);
        dialog->setObjectName(QStringLiteral("escriturasInciertasAviso"));
        auto *texto = plain_text::parrafo(cuerpo, 480);
        texto->setObjectName(QStringLiteral("pregunta"));
        dialog->agregar(texto);
        FormDialog::abrir(dialog, [](bool) {});
    });
}

} // namespace aviso_de_escrituras_inciertas
