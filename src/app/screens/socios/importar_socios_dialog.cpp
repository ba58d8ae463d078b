/*
 * Imports members from a spreadsheet in two passes over the same bytes. The constructor starts a
 * simulated pass whose report is shown for approval, and confirmar() starts the real one. Each
 * pass runs from procesar() through the detached subirPlanilla() to terminar(). The state is
 * error_, reporte_, importando_ and hecho_; mostrar() derives the visible page, its height and the
 * buttons from them, so it has to run after they change.
 */
#include "screens/socios/importar_socios_dialog.h"

#include "controllers/escrituras_de_socios.h"
#include "core/async/tasks.h"
#include "core/network/api_error.h"
#include "core/network/resultado_incierto.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/plain_label.h"
#include "providers/socios_providers.h"
#include "providers/vencimientos_providers.h"

#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace importar_socios_dialog {

// Rethrows the error to find its type, so it must not be null. A failure with a response gives the
// message for the "archivo" field, or the general message if that field has none. Anything else,
// including an ApiError without a response, falls through to the fixed text at the end.
QString mensajeDe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        if (e.hasResponse()) {
            const ValidationErrors errores = ValidationErrors::fromRequestError(e);
            return errores.forField(QStringLiteral("archivo")).value_or(errores.message());
        }
    } catch (...) {
    }
    return QStringLiteral("No pudimos leer la planilla. Revisá la conexión y probá de nuevo.");
}

bool resultadoIncierto(std::exception_ptr error) {
    return resultado_incierto::es(error);
}

namespace {

// The total and the listed rows are separate, as the report may list fewer rows than it counts: a
// count of 25 with 20 rows gives a title ending in "(25)", 20 lines and "Y 5 más.". A count of
// zero adds nothing, not even the title.
void agregarGrupo(std::vector<Linea> &lineas, const QString &titulo, Linea::Estilo estilo, qint64 cantidad,
                  const std::vector<FilaImportacionModel> &filas) {
    if (cantidad <= 0) return;
    lineas.push_back({titulo + QStringLiteral(" (") + QString::number(cantidad) + QStringLiteral(")"), estilo});
    for (const FilaImportacionModel &f : filas)
        lineas.push_back({QStringLiteral("Fila ") + QString::number(f.fila) + QStringLiteral(": ") + f.motivo});
    const qint64 reportadas = static_cast<qint64>(filas.size());
    if (cantidad > reportadas)
        lineas.push_back({QStringLiteral("Y ") + QString::number(cantidad - reportadas) + QStringLiteral(" más.")});
}

} // namespace

std::vector<Linea> lineasDelReporte(const ImportacionSociosModel &r, bool hecho) {
    std::vector<Linea> lineas;
    lineas.push_back({hecho ? QStringLiteral("Socios nuevos: ") + QString::number(r.nuevos)
                            : QStringLiteral("Se van a cargar ") + QString::number(r.nuevos) +
                                  QStringLiteral(" socios nuevos."),
                      Linea::Estilo::negrita});
    lineas.push_back({QStringLiteral("Con servicio vigente: ") + QString::number(r.conServicio)});
    if (r.yaExistian > 0)
        lineas.push_back({QStringLiteral("Ya estaban cargados, no se tocan: ") + QString::number(r.yaExistian)});
    // The note about sales and cash matters before deciding, so it appears only in the simulated
    // report.
    if (!hecho)
        lineas.push_back({QStringLiteral("El vencimiento que trae la planilla no genera ventas ni entra en la caja."),
                          Linea::Estilo::nota});
    agregarGrupo(lineas, QStringLiteral("No se cargan"), Linea::Estilo::tituloError, r.cantidadErrores, r.errores);
    agregarGrupo(lineas, QStringLiteral("Se cargan con una aclaración"), Linea::Estilo::tituloAviso, r.cantidadAvisos,
                 r.avisos);
    return lineas;
}

QString textoDeImportar(qint64 nuevos) {
    return QStringLiteral("Importar ") + QString::number(nuevos) +
           (nuevos == 1 ? QStringLiteral(" socio") : QStringLiteral(" socios"));
}

} // namespace importar_socios_dialog

namespace {

using importar_socios_dialog::Linea;

// Returns a widget without a parent; the caller has to give it an owner, which mostrar() does by
// putting it in detalle_.
QWidget *vistaDelReporte(const ImportacionSociosModel &reporte, bool hecho) {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 8, 0);
    v->setSpacing(6);
    for (const Linea &l : importar_socios_dialog::lineasDelReporte(reporte, hecho)) {
        auto *label = new PlainLabel(l.texto);
        label->setWordWrap(true);
        switch (l.estilo) {
        case Linea::Estilo::negrita: label->setStyleSheet(QStringLiteral("font-weight: bold;")); break;
        case Linea::Estilo::nota: label->setStyleSheet(QStringLiteral("color: grey;")); break;
        case Linea::Estilo::tituloError:
            v->addSpacing(8);
            label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(palette::statusRed.name()));
            break;
        case Linea::Estilo::tituloAviso:
            v->addSpacing(8);
            label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(palette::statusAmber.name()));
            break;
        case Linea::Estilo::normal: break;
        }
        v->addWidget(label);
    }
    // Takes up the spare height, so a short report stays at the top instead of spreading out.
    v->addStretch(1);
    return w;
}

// The height `w` needs at `ancho`.
int altoPara(QWidget *w, int ancho) {
    // heightForWidth() returns -1 for a widget whose height does not depend on its width; the size
    // hint is used then.
    const int alto = w->heightForWidth(ancho);
    return alto > 0 ? alto : w->sizeHint().height();
}

async::Task<void> subirPlanilla(QPointer<ImportarSociosDialog> dialogo, QByteArray bytes, QString nombre,
                                bool simular,
                                std::function<void(std::optional<ImportacionSociosModel>, std::exception_ptr)> fin) {
    std::optional<ImportacionSociosModel> reporte;
    std::exception_ptr falla;
    try {
        auto repository = state::container().read(vencimientos_providers::vencimientosRepositoryProvider);
        auto importacion = escrituras_de_socios::importarSocios(std::move(repository), bytes, nombre, simular);
        reporte = co_await std::move(importacion);
    } catch (...) {
        // Nobody awaits this detached task, so the exception is kept and handed to fin. fin thus
        // gets either a report or a failure.
        falla = std::current_exception();
    }
    // The upload can outlast the dialog. If the dialog has been destroyed or is no longer visible,
    // the outcome is dropped.
    if (dialogo && dialogo->isVisible()) fin(std::move(reporte), falla);
}

} // namespace

// The confirm button starts without text because its label depends on the report; mostrar() sets
// it. The bytes are stored because both passes upload them.
ImportarSociosDialog::ImportarSociosDialog(QByteArray bytes, QString nombreArchivo, QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Importar socios"),
                  .confirmar = QString(),
                  .nombreConfirmar = QStringLiteral("importar"),
                  .anchoMinimo = 528},
                 parent),
      bytes_(std::move(bytes)), nombreArchivo_(std::move(nombreArchivo)) {
    caras_ = new QStackedWidget;
    caras_->setFixedWidth(480);
    errorLabel_ = new PlainLabel;
    errorLabel_->setObjectName(QStringLiteral("error"));
    errorLabel_->setWordWrap(true);
    errorLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    errorLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(palette::statusRed.name()));
    cargando_ = new QWidget;
    cargando_->setObjectName(QStringLiteral("cargando"));
    cargando_->setFixedHeight(120);
    auto *centro = new QVBoxLayout(cargando_);
    centro->addWidget(new BusySpinner(palette::primary, 36, 3), 0, Qt::AlignCenter);
    detalle_ = new QScrollArea;
    detalle_->setObjectName(QStringLiteral("detalle"));
    detalle_->setWidgetResizable(true);
    detalle_->setFrameShape(QFrame::NoFrame);
    detalle_->setMaximumHeight(380);
    caras_->addWidget(errorLabel_);
    caras_->addWidget(cargando_);
    caras_->addWidget(detalle_);
    agregar(caras_);
    // Last, because procesar() calls mostrar() at once, and that uses the pages created above.
    procesar(true);
}

void ImportarSociosDialog::procesar(bool simular) {
    // Set only for the real import. It is what disables the buttons and makes reject() refuse, so
    // the dialog can still be closed during the simulation.
    if (!simular) importando_ = true;
    // Only the error is cleared. The simulated report stays, so the disabled button keeps its
    // count while the real import runs.
    error_.reset();
    mostrar();
    const QPointer<ImportarSociosDialog> self(this);
    async::detach(subirPlanilla(self, bytes_, nombreArchivo_, simular,
                                [self, simular](std::optional<ImportacionSociosModel> reporte, std::exception_ptr falla) {
                                    if (self) self->terminar(simular, std::move(reporte), falla);
                                }));
}

void ImportarSociosDialog::terminar(bool simular, std::optional<ImportacionSociosModel> reporte,
                                    std::exception_ptr falla) {
    if (falla) {
        // An uncertain outcome is considered only for the real import; a failed simulation gets
        // the ordinary message from mensajeDe().
        error_ = !simular && importar_socios_dialog::resultadoIncierto(falla) ? importar_socios_dialog::importacionIncierta
                                                                                : importar_socios_dialog::mensajeDe(falla);
    } else {
        reporte_ = std::move(reporte);
        if (!simular) hecho_ = true;
    }
    // Cleared after success and failure alike, and before mostrar(); if it stayed set, reject()
    // would go on refusing and the dialog could not be closed.
    importando_ = false;
    mostrar();
}

void ImportarSociosDialog::mostrar() {
    titulo()->setText(hecho_ ? QStringLiteral("Importación terminada") : QStringLiteral("Importar socios"));
    // The order matters: an error wins over everything, and a running import hides the simulated
    // report that is still stored.
    if (error_) {
        errorLabel_->setText(*error_);
        caras_->setCurrentWidget(errorLabel_);
    } else if (!reporte_ || importando_) {
        caras_->setCurrentWidget(cargando_);
    } else {
        // The scroll area takes ownership of the new view and deletes the one it had.
        detalle_->setWidget(vistaDelReporte(*reporte_, hecho_));
        caras_->setCurrentWidget(detalle_);
    }
    // A stacked widget sizes itself for its largest page, so the height is fixed for the current
    // one. A report that needs 200 pixels gets 200; one that needs 600 gets 380 and scrolls.
    if (caras_->currentWidget() == detalle_)
        caras_->setFixedHeight(qMin(380, altoPara(detalle_->widget(), 472)));
    else if (caras_->currentWidget() == errorLabel_)
        caras_->setFixedHeight(altoPara(errorLabel_, 480));
    else
        caras_->setFixedHeight(120);
    QPushButton *importar = botonConfirmar();
    QPushButton *cancelar = botonCancelar();
    // Once the import is done the only way on is "Listo", which confirmar() turns into accept().
    if (hecho_) {
        importar->setText(QStringLiteral("Listo"));
        importar->setVisible(true);
        importar->setEnabled(true);
        cancelar->setVisible(false);
        return;
    }
    // The import is offered only when the report has at least one new member. After a failed
    // import error_ is set, so the button disappears although reporte_ is still there, and the
    // dialog can only be cancelled.
    const bool ofrecer = !error_ && reporte_ && reporte_->nuevos > 0;
    importar->setText(reporte_ ? importar_socios_dialog::textoDeImportar(reporte_->nuevos) : QString());
    importar->setVisible(ofrecer);
    importar->setEnabled(!importando_);
    cancelar->setVisible(true);
    cancelar->setEnabled(!importando_);
}

void ImportarSociosDialog::confirmar() {
    if (hecho_) {
        accept();
        return;
    }
    // Repeats the conditions mostrar() uses for the button, so a call that arrives by another
    // route cannot start a second import or one with nothing to load.
    if (importando_ || error_ || !reporte_ || reporte_->nuevos <= 0) return;
    procesar(false);
}

void ImportarSociosDialog::reject() {
    // Neither Escape nor the window's close button leaves while the real import runs.
    if (importando_) return;
    // Closing during the simulation is allowed; subirPlanilla() then finds the dialog hidden or
    // destroyed and discards the report.
    FormDialog::reject();
}
