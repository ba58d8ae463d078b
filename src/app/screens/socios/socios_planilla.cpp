/*
 * Runs the three spreadsheet actions of the members screen: saving a sample file, exporting the
 * members and opening a file to import. The public functions return at once, each starting a
 * detached coroutine that waits for file dialogs or the network. The page is held through a
 * QPointer and tested after the waits, because the user may leave while a dialog or request is
 * open. Failures end as a snack bar on the page, or go unreported if it is gone.
 */
#include "screens/socios/socios_planilla.h"

#include "core/async/tasks.h"
#include "core/network/api_error.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/snack_bar.h"
#include "providers/socios_providers.h"
#include "providers/vencimientos_providers.h"
#include "screens/socios/importar_socios_dialog.h"

#include <QPointer>

namespace socios_planilla {
namespace {

platform::FileDialogs &dialogosDeArchivo() {
    return platform::require(platform::services().fileDialogs, "diálogos de archivo");
}

QStringList soloCsv() { return QStringList(QStringLiteral("csv")); }

// Import accepts both formats, while saving offers csv alone.
QStringList planillas() {
    QStringList extensiones;
    extensiones << QStringLiteral("xlsx") << QStringLiteral("csv");
    return extensiones;
}

// Saves `bytes` where the user chooses; "Guardado en " + the path, nothing when cancelled.
async::Task<void> guardarArchivo(QPointer<QWidget> pagina, QString titulo, QString nombre, QByteArray bytes) {
    const std::optional<QString> ruta = co_await dialogosDeArchivo().saveFile(titulo, nombre, bytes, soloCsv());
    if (ruta && pagina) snack_bar::show(pagina, QStringLiteral("Guardado en ") + *ruta);
}

void avisar(const QPointer<QWidget> &pagina, const QString &texto) {
    if (pagina) snack_bar::show(pagina, texto);
}

async::Task<void> descargarPlanillaEn(QPointer<QWidget> pagina) {
    // A null string means no failure; it is tested with isNull(), so an empty but non-null
    // description would still be reported.
    QString falla;
    try {
        co_await guardarArchivo(pagina, QStringLiteral("Guardar planilla de ejemplo"),
                                QStringLiteral("planilla_socios.csv"), plantilla());
    } catch (...) {
        falla = async::describe(std::current_exception());
    }
    if (!falla.isNull()) avisar(pagina, QStringLiteral("No se pudo guardar el archivo: ") + falla);
}

async::Task<void> exportarEn(QPointer<QWidget> pagina) {
    QString falla;
    try {
        QByteArray bytes;
        // The inner try separates a failed request from a failed save: an ApiError here gets the
        // connection message and skips the save dialog, while anything else reaches the outer
        // catch and is reported as a file problem.
        try {
            auto repository = state::container().read(vencimientos_providers::vencimientosRepositoryProvider);
            bytes = co_await repository->exportarSocios();
        } catch (const ApiError &) {
            falla = QStringLiteral("No se pudo exportar. Revisá la conexión.");
        }
        if (falla.isNull()) co_await guardarArchivo(pagina, QStringLiteral("Guardar socios"), QStringLiteral("socios.csv"), bytes);
    } catch (...) {
        falla = QStringLiteral("No se pudo guardar el archivo: ") + async::describe(std::current_exception());
    }
    if (!falla.isNull()) avisar(pagina, falla);
}

async::Task<void> importarEn(QPointer<QWidget> pagina) {
    std::optional<platform::PickedFile> archivo;
    try {
        archivo = co_await dialogosDeArchivo().openFile(QStringLiteral("Importar desde Excel"), planillas());
    } catch (const platform::PlatformError &e) {
        // A platform error carries its own text for the user. Other exceptions pass through to the
        // handler given in importar().
        if (pagina) avisar(pagina, QString::fromUtf8(e.what()));
        co_return;
    }
    // Ends quietly when the user cancelled or the page closed meanwhile; the dialog below needs a
    // live page as its parent.
    if (!archivo || !pagina) co_return;
    // The import reads the lists again itself.
    FormDialog::abrir(new ImportarSociosDialog(archivo->bytes, archivo->name, pagina), [](bool) {});
}

} // namespace

QByteArray plantilla() {
    // The leading U+FEFF becomes the UTF-8 byte order mark, which lets Excel read the accents
    // correctly. The header and the sample row must keep the same nine fields: the row's final ";"
    // is what leaves observaciones present but empty.
    const QString texto =
        QStringLiteral("\uFEFF"
                       "nombre;dni;telefono;email;direccion;fecha_nacimiento;servicio;vence;observaciones\r\n"
                       "María Fernández;30123456;11 4567-8901;maria.fernandez@ejemplo.com;Av. Corrientes 1234;"
                       "10/05/1990;Pase libre mensual;30/11/2026;\r\n");
    return texto.toUtf8();
}

void descargarPlanilla(QWidget *pagina) { async::detach(descargarPlanillaEn(QPointer<QWidget>(pagina))); }

void exportar(QWidget *pagina) { async::detach(exportarEn(QPointer<QWidget>(pagina))); }

void importar(QWidget *pagina) {
    const QPointer<QWidget> p(pagina);
    // Receives what importarEn() does not catch itself, such as an error while building the import
    // dialog.
    async::detach(importarEn(p), [p](std::exception_ptr error) {
        avisar(p, QStringLiteral("No se pudo abrir el archivo: ") + async::describe(error));
    });
}

} // namespace socios_planilla
