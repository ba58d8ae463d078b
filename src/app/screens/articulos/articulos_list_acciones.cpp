// The article list's menu: the bulk price change, the CSV export and the CSV import.
#include "controllers/articulos_controller.h"
#include "controllers/escrituras_del_catalogo.h"
#include "controllers/escrituras_inciertas.h"
#include "core/formato/formato.h"
#include "core/json/json_read.h"
#include "core/network/validation_errors.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/widgets/escritura_incierta_dialog.h"
#include "core/widgets/snack_bar.h"
#include "core/network/resultado_incierto.h"
#include "providers/articulos_providers.h"
#include "screens/articulos/actualizar_precios_masivo_dialog.h"
#include "screens/articulos/articulos_list_screen.h"

#include <QStringList>

namespace {

// Used both for a bulk price change and for an import that found every article.
QString articulosActualizadosTexto(qint64 cantidad) { return QString::number(cantidad) + QStringLiteral(" artículos actualizados"); }

// "3 artículos actualizados", or "3 actualizados · 2 no encontrados: 779..., 779...".
QString resultadoDeImportacion(const ArticulosImportResult &r) {
    // With nothing missing the short text is enough. Otherwise the count and the list both come
    // from noEncontrados, so they always agree.
    if (r.noEncontrados.isEmpty()) return articulosActualizadosTexto(r.actualizados);
    return QString::number(r.actualizados) + QStringLiteral(" actualizados · ") + QString::number(r.noEncontrados.size()) +
           QStringLiteral(" no encontrados: ") + r.noEncontrados.join(QStringLiteral(", "));
}

// " de precio de venta, 10 % (marca Villa)": what the change was, for the list of those of
// unknown outcome.
QString descripcionDelCambio(const PreciosMasivos &p) {
    // Only "precio_costo" is told apart; any other value of campo reads as the sale price.
    QString texto = p.campo == QLatin1String("precio_costo") ? QStringLiteral(" de precio de costo, ")
                                                              : QStringLiteral(" de precio de venta, ");
    // The same number has two units. As a percentage, 10 is shown as "10 %"; as an amount it is in
    // cents, so 1500 is passed on as 15 pesos.
    texto += p.tipo == QLatin1String("porcentaje") ? QString::number(p.valor) + QStringLiteral(" %")
                                                   : formato::pesos(double(p.valor) / 100.0);
    // Brand and rubro are both optional. With neither, the parentheses are left out; with both,
    // they are joined by a comma.
    QStringList filtro;
    if (p.marca) filtro << QStringLiteral("marca ") + *p.marca;
    if (p.rubro) filtro << QStringLiteral("rubro ") + *p.rubro;
    if (!filtro.isEmpty()) texto += QStringLiteral(" (") + filtro.join(QStringLiteral(", ")) + QLatin1Char(')');
    return texto;
}

// How many articles a change sent again answers it updated.
async::Task<qint64> cantidadActualizada(async::Task<Json> reenvio) {
    // A change sent again answers with raw JSON, while a first attempt gives the count directly.
    // Reading the count here lets both end in the same code.
    const Json body = co_await std::move(reenvio);
    co_return json_read::integer(json_read::object(body), "actualizados");
}

} // namespace

// Changes of unknown outcome are dealt with before a new one is asked for. The first callback
// sends a pending change again and reports it like any other; the second opens the dialog for a
// new change. Applying a percentage twice would raise prices twice, so the user should not simply
// start over.
void ArticulosListScreen::actualizarPreciosMasivo() {
    auto alive = async::guard(this);
    escritura_incierta_dialog::antesDeEscribir(
        this, *consumer_, mapa_de_escrituras::Escritura::preciosActualizados, QString(),
        [alive](EscrituraIncierta pendiente) {
            // The overload that takes JSON is the one chosen here, because reenviar() gives the
            // answer as it came.
            if (alive) alive->ejecutar(alive->aplicarPreciosMasivo(escrituras_inciertas::reenviar(*alive->consumer_, std::move(pendiente))));
        },
        [alive] {
            if (alive) alive->pedirPreciosMasivo();
        });
}

void ArticulosListScreen::pedirPreciosMasivo() {
    // One change, one id: made as its dialog opens.
    IntencionDeEscritura intencion =
        escrituras_inciertas::nueva(*consumer_, mapa_de_escrituras::Escritura::preciosActualizados, QString(),
                                    QStringLiteral("Actualización masiva de precios"), std::nullopt);
    auto alive = async::guard(this);
    // The lambda is mutable because it adds to its copy of intencion and then moves it away. It
    // holds the identity made above, so the change sent is the one that was prepared when the
    // dialog opened.
    ActualizarPreciosMasivoDialog::abrir(this, [alive, intencion](std::optional<PreciosMasivos> p) mutable {
        // Closing the dialog without a change sends nothing.
        if (!alive || !p) return;
        // The details are known only now, and they must be added before intencion is moved into
        // the request. Otherwise the change would be listed with its general title alone.
        intencion.descripcion += descripcionDelCambio(*p);
        auto repository = alive->consumer_->read(articulos_providers::articulosRepositoryProvider);
        alive->ejecutar(alive->aplicarPreciosMasivo(escrituras_del_catalogo::actualizarPrecios(
            std::move(repository), std::move(intencion), p->campo, p->marca, p->rubro, p->tipo, p->valor)));
    });
}

// Waits for a change already prepared, whether new or sent again, and shows one message for its
// result. Awaiting inside the try turns a failure of either kind into text.
async::Task<void> ArticulosListScreen::aplicarPreciosMasivo(async::Task<qint64> pedido) {
    auto alive = async::guard(this);
    QString mensaje;
    try {
        const qint64 actualizados = co_await std::move(pedido);
        if (!alive) co_return;
        mensaje = articulosActualizadosTexto(actualizados);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The plain failure text is only one of the inputs: textoDeFalla() also gets the error
        // itself, so that it can word an unknown outcome differently from a refusal.
        mensaje = resultado_incierto::textoDeFalla(error, QStringLiteral("No se pudo actualizar: ") +
                                                              ValidationErrors::messageOf(error));
    }
    if (alive) snack_bar::show(this, mensaje);
}

// Turns the JSON answer into a count and leaves the messages to the overload above. The type of
// the task passed in decides which of the two runs.
async::Task<void> ArticulosListScreen::aplicarPreciosMasivo(async::Task<Json> reenvio) {
    auto actualizados = cantidadActualizada(std::move(reenvio));
    co_await aplicarPreciosMasivo(std::move(actualizados));
}

// Fetches the whole catalogue first and asks where to save it afterwards, so a failed download
// never opens the file dialog.
async::Task<void> ArticulosListScreen::exportar() {
    auto alive = async::guard(this);
    QString mensaje;
    try {
        auto repository = consumer_->read(articulos_providers::articulosRepositoryProvider);
        const QByteArray bytes = co_await repository->exportar();
        // The dialog is not opened for a screen that went away during the download.
        if (!alive) co_return;
        auto &dialogos = platform::require(platform::services().fileDialogs, "fileDialogs");
        const std::optional<QString> ruta = co_await dialogos.saveFile(
            QStringLiteral("Guardar catálogo"), QStringLiteral("articulos.csv"), bytes, QStringList(QStringLiteral("csv")));
        // Cancelling the dialog gives no path, so the message stays empty and nothing is shown at
        // the end.
        if (ruta) mensaje = QStringLiteral("Guardado en ") + *ruta;
    } catch (...) {
        mensaje = QStringLiteral("No se pudo exportar: ") + async::describe(std::current_exception());
    }
    if (alive && !mensaje.isEmpty()) snack_bar::show(this, mensaje);
}

async::Task<void> ArticulosListScreen::importar() {
    auto alive = async::guard(this);
    QString mensaje;
    try {
        auto &dialogos = platform::require(platform::services().fileDialogs, "fileDialogs");
        const std::optional<platform::PickedFile> archivo =
            co_await dialogos.openFile(QStringLiteral("Importar desde CSV"), QStringList(QStringLiteral("csv")));
        // A cancelled dialog and an empty file both end here without a message, and nothing is
        // sent.
        if (!alive || !archivo || archivo->bytes.isEmpty()) co_return;
        auto repository = consumer_->read(articulos_providers::articulosRepositoryProvider);
        auto pedido = escrituras_del_catalogo::importarArticulos(std::move(repository), archivo->bytes, archivo->name);
        const ArticulosImportResult resultado = co_await std::move(pedido);
        if (!alive) co_return;
        // Codes that were not found do not make the import fail; they are listed next to the
        // number of articles updated.
        mensaje = resultadoDeImportacion(resultado);
    } catch (...) {
        // An import can be refused over its contents, so the text comes from the validation errors
        // and not from the general description that the export uses.
        mensaje = QStringLiteral("No se pudo importar: ") + ValidationErrors::messageOf(std::current_exception());
    }
    if (alive) snack_bar::show(this, mensaje);
}
