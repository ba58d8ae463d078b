// The article list's menu: the bulk price change, the CSV export and the CSV import.
#include "controllers/articulos_controller.h"
#include "controllers/escrituras_del_catalogo.h"
#include "core/network/validation_errors.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/widgets/snack_bar.h"
#include "core/network/resultado_incierto.h"
#include "providers/articulos_providers.h"
#include "screens/articulos/actualizar_precios_masivo_dialog.h"
#include "screens/articulos/articulos_list_screen.h"

#include <QStringList>

namespace {

QString articulosActualizadosTexto(qint64 cantidad) { return QString::number(cantidad) + QStringLiteral(" artículos actualizados"); }

// "3 artículos actualizados", or "3 actualizados · 2 no encontrados: 779..., 779...".
QString resultadoDeImportacion(const ArticulosImportResult &r) {
    if (r.noEncontrados.isEmpty()) return articulosActualizadosTexto(r.actualizados);
    return QString::number(r.actualizados) + QStringLiteral(" actualizados · ") + QString::number(r.noEncontrados.size()) +
           QStringLiteral(" no encontrados: ") + r.noEncontrados.join(QStringLiteral(", "));
}

} // namespace

void ArticulosListScreen::actualizarPreciosMasivo() {
    auto alive = async::guard(this);
    ActualizarPreciosMasivoDialog::abrir(this, [alive](std::optional<PreciosMasivos> p) {
        if (alive && p) alive->ejecutar(alive->aplicarPreciosMasivo(p->campo, p->marca, p->rubro, p->tipo, p->valor));
    });
}

async::Task<void> ArticulosListScreen::aplicarPreciosMasivo(QString campo, std::optional<QString> marca,
                                                            std::optional<QString> rubro, QString tipo, qint64 valor) {
    auto alive = async::guard(this);
    QString mensaje;
    try {
        auto repository = consumer_->read(articulos_providers::articulosRepositoryProvider);
        auto pedido = escrituras_del_catalogo::actualizarPrecios(std::move(repository), campo, marca, rubro, tipo, valor);
        const qint64 actualizados = co_await std::move(pedido);
        if (!alive) co_return;
        mensaje = articulosActualizadosTexto(actualizados);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        mensaje = resultado_incierto::textoDeFalla(error, QStringLiteral("No se pudo actualizar: ") +
                                                              ValidationErrors::messageOf(error));
    }
    if (alive) snack_bar::show(this, mensaje);
}

async::Task<void> ArticulosListScreen::exportar() {
    auto alive = async::guard(this);
    QString mensaje;
    try {
        auto repository = consumer_->read(articulos_providers::articulosRepositoryProvider);
        const QByteArray bytes = co_await repository->exportar();
        if (!alive) co_return;
        auto &dialogos = platform::require(platform::services().fileDialogs, "fileDialogs");
        const std::optional<QString> ruta = co_await dialogos.saveFile(
            QStringLiteral("Guardar catálogo"), QStringLiteral("articulos.csv"), bytes, QStringList(QStringLiteral("csv")));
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
        if (!alive || !archivo || archivo->bytes.isEmpty()) co_return;
        auto repository = consumer_->read(articulos_providers::articulosRepositoryProvider);
        auto pedido = escrituras_del_catalogo::importarArticulos(std::move(repository), archivo->bytes, archivo->name);
        const ArticulosImportResult resultado = co_await std::move(pedido);
        if (!alive) co_return;
        mensaje = resultadoDeImportacion(resultado);
    } catch (...) {
        mensaje = QStringLiteral("No se pudo importar: ") + ValidationErrors::messageOf(std::current_exception());
    }
    if (alive) snack_bar::show(this, mensaje);
}
