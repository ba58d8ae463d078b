/*
 * Stands between a save button and the write itself. It looks up earlier writes of the same kind
 * on the same record and either goes straight on, tells the user to wait, or asks what to do. The
 * answer comes back through callbacks once a dialog closes, so callers must not expect the write
 * to have started on return. No write is sent from here: sending is left to the two callbacks.
 */
#include "core/widgets/escritura_incierta_dialog.h"

#include "controllers/escrituras_inciertas.h"
#include "core/formato/formato.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/plain_label.h"

#include <QPointer>
#include <QPushButton>

namespace escritura_incierta_dialog {

// Amount and author are left out when absent. The amount is in cents, so 125050 is passed on as
// 1250.5, and the moment is shown in local time.
QString resumen(const EscrituraIncierta &e) {
    QString texto = e.descripcion;
    if (e.monto) texto += QStringLiteral(" por ") + formato::pesos(double(*e.monto) / 100.0);
    texto += QStringLiteral(", el ") + formato::fechaHoraCorta(e.cuando.toLocalTime());
    if (!e.quien.isEmpty()) texto += QStringLiteral(", de ") + e.quien;
    return texto;
}

// The dialog itself reports only accepted or not, while there are three answers. The third travels
// in a shared value that both the extra button and the closing callback hold.
void preguntar(QWidget *parent, const EscrituraIncierta &escritura, std::function<void(Eleccion)> respuesta) {
    auto *dialog = new FormDialog({.titulo = QStringLiteral("Operación sin confirmar"),
                                   .confirmar = QStringLiteral("Enviar de nuevo"),
                                   .nombreConfirmar = QStringLiteral("reenviar"),
                                   .confirmarRelleno = true},
                                  parent);
    dialog->setObjectName(QStringLiteral("escrituraInciertaDialog"));
    auto *texto = plain_text::parrafo(resumen(escritura) + QStringLiteral(": no sabemos si se registró.\n\n") +
                                          QStringLiteral("Si la enviás de nuevo, se registra una sola vez aunque ya "
                                                         "hubiera llegado. Si es otra distinta, registrala como nueva."),
                                      440);
    texto->setObjectName(QStringLiteral("pregunta"));
    dialog->agregar(texto);
    // Starts as `ninguna`, so leaving by any way other than the two choices counts as no decision.
    auto eleccion = std::make_shared<Eleccion>(Eleccion::ninguna);
    QPushButton *otra = FormDialog::boton(QStringLiteral("Registrar otra"), QStringLiteral("otra"));
    // The choice is stored before reject(), because closing is what makes the answer be read.
    QObject::connect(otra, &QPushButton::clicked, dialog, [dialog, eleccion] {
        *eleccion = Eleccion::otra;
        dialog->reject();
    });
    dialog->agregarBoton(otra);
    // Accepting means sending again, whatever the shared value holds; otherwise that value tells
    // "another one" from a plain dismissal.
    FormDialog::abrir(dialog, [eleccion, respuesta = std::move(respuesta)](bool aceptado) {
        respuesta(aceptado ? Eleccion::reenviar : *eleccion);
    });
}

void avisarEnvioEnCurso(QWidget *parent, const EscrituraIncierta &escritura) {
    auto *dialog = new FormDialog({.titulo = QStringLiteral("Operación en curso"),
                                   .confirmar = QStringLiteral("Entendido"),
                                   .cancelar = QString()},
                                  parent);
    dialog->setObjectName(QStringLiteral("escrituraEnviandoseAviso"));
    auto *texto = plain_text::parrafo(resumen(escritura) + QStringLiteral(": todavía se está enviando al servidor.\n\n") +
                                          QStringLiteral("Esperá a que termine antes de registrar otra."),
                                      440);
    texto->setObjectName(QStringLiteral("pregunta"));
    dialog->agregar(texto);
    // Nothing follows from closing the notice: the save was already dropped when it was shown.
    FormDialog::abrir(dialog, [](bool) {});
}

void antesDeEscribir(QWidget *parent, state::Consumer &consumer, mapa_de_escrituras::Escritura escritura,
                     const QString &registroId, std::function<void(EscrituraIncierta)> reenviar,
                     std::function<void()> nueva) {
    // Looked up before the unsettled ones, so that a write still on its way is only announced and
    // not offered for sending again.
    if (const auto enviandose = escrituras_inciertas::enviandose(consumer, escritura, registroId)) {
        avisarEnvioEnCurso(parent, *enviandose);
        return;
    }
    std::optional<EscrituraIncierta> pendiente = escrituras_inciertas::pendiente(consumer, escritura, registroId);
    // The common case: `nueva` runs inside this call, with no dialog.
    if (!pendiente) {
        nueva();
        return;
    }
    const QPointer<QWidget> vivo(parent);
    // The pending write is copied into the callback, which may run after this function's own copy
    // is gone.
    preguntar(parent, *pendiente, [vivo, p = *pendiente, reenviar = std::move(reenviar), nueva = std::move(nueva)](Eleccion e) {
        if (!vivo) return;
        // `ninguna` matches neither branch, so nothing is written and the pending one stays as it
        // was.
        if (e == Eleccion::reenviar) reenviar(p);
        else if (e == Eleccion::otra) nueva();
    });
}

} // namespace escritura_incierta_dialog
