/*
 * Lists the activated kiosk devices and revokes them one by one. render() turns the watched
 * provider's state into a spinner, a message or rows keyed by device id. The set of ids being
 * revoked is shared by render() and desactivar(): it blocks a second request for the same device
 * and lets a rebuilt row show as busy. Two text helpers sit here as well, and the settings screen
 * uses one of them for its own errors.
 */
#include "screens/ingresos/equipos_activados.h"

#include "controllers/escrituras_del_gimnasio.h"
#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "providers/ingresos_providers.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace configuracion_ingreso_screen {

// Rethrows the stored exception to learn its type, so `error` must not be null. A body of
// {"message": "No existe"} gives "No existe"; a non-object body, a numeric message or another
// exception type gives the fallback.
QString mensajeDe(std::exception_ptr error, const QString &fallback) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        if (const auto &r = e.response(); r && r->body.is_object()) {
            const auto it = r->body.find("message");
            if (it != r->body.end() && it->is_string()) return it->get<QString>();
        }
    } catch (...) {
    }
    return fallback;
}

QString ultimoUso(const TabletModel &tablet) {
    if (!tablet.ultimoUsoAt) return QStringLiteral("Todavía sin usar");
    return QStringLiteral("Último uso: ") + tablet.ultimoUsoAt->toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace configuracion_ingreso_screen

EquiposActivados::EquiposActivados(QWidget *parent) : QWidget(parent) {
    consumer_ = new state::Consumer(this, [this] { render(); });
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    cargando_ = new BusySpinner(palette::primary, 28, 3);
    cargando_->setObjectName(QStringLiteral("cargandoEquipos"));
    mensaje_ = new PlainLabel;
    mensaje_->setObjectName(QStringLiteral("mensajeEquipos"));
    mensaje_->setProperty("role", QStringLiteral("muted"));
    filas_ = new FilasPorClave;
    v->addWidget(cargando_, 0, Qt::AlignHCenter);
    v->addWidget(mensaje_);
    v->addWidget(filas_);
    consumer_->renderNow();
}

void EquiposActivados::render() {
    const auto estado = consumer_->watch(ingresos_providers::tabletsProvider);
    const auto *lista = estado.valueOrNull();
    // The spinner is for the first load. During a refresh the earlier list is still there, so its
    // rows stay visible instead.
    const bool cargando = estado.isLoading() && !lista && !estado.hasError();
    cargando_->setVisible(cargando);
    QString mensaje;
    if (!cargando && estado.hasError())
        mensaje = QStringLiteral("No pudimos cargar los equipos.");
    else if (lista && lista->empty())
        mensaje = QStringLiteral("Ninguno.");
    mensaje_->setText(mensaje);
    mensaje_->setVisible(!mensaje.isEmpty());
    const std::vector<TabletModel> vacia;
    // An error hides the rows even when an older list is held, so the error message doesn't appear
    // above stale devices.
    const bool mostrarFilas = lista && !estado.hasError();
    // Outside the showing state an empty list is passed, which leaves no rows for the container to
    // show. The id is the key that desactivar() later uses to find a row.
    filas_->mostrar(mostrarFilas ? *lista : vacia, [](const TabletModel &t) { return t.id; }, [this](const TabletModel &t) {
        auto *icono = new PlainLabel;
        icono->setPixmap(material_icons::icon(QStringLiteral("tablet"), palette::muted).pixmap(24, 24));
        auto *boton = new QPushButton(QStringLiteral("Desactivar"));
        boton->setObjectName(QStringLiteral("desactivar"));
        boton->setProperty("variant", QStringLiteral("text"));
        boton->setCursor(Qt::PointingHandCursor);
        // The id is copied into the handler because `t` is a reference that need not outlive this
        // call.
        connect(boton, &QPushButton::clicked, this, [this, boton, id = t.id] { desactivar(id, boton); });
        // A row built while its device is being revoked has a new button, which must start out
        // busy.
        if (enCurso_.contains(t.id)) boton_ocupado::poner(boton, true);
        auto *fila = new ListTile(icono, t.nombre, configuracion_ingreso_screen::ultimoUso(t), boton);
        fila->setObjectName(QStringLiteral("equipo"));
        return fila;
    });
    filas_->setVisible(mostrarFilas && !lista->empty());
}

void EquiposActivados::desactivar(const QString &id, QPushButton *boton) {
    if (enCurso_.contains(id)) return; // one request per device at a time
    enCurso_.insert(id);
    if (!boton)
        if (QWidget *fila = filas_->fila(id)) boton = fila->findChild<QPushButton *>(QStringLiteral("desactivar"));
    boton_ocupado::poner(boton, true);
    const QPointer<EquiposActivados> self(this);
    // The row can be rebuilt or removed before the answer comes, so the button is held separately
    // from the widget and may be null by then.
    const QPointer<QPushButton> b(boton);
    auto repository = consumer_->read(ingresos_providers::ingresosRepositoryProvider);
    async::whenDone(escrituras_del_gimnasio::revocarTablet(repository, id), [self, b, id](std::exception_ptr error) {
        if (!self) return;
        // Removed after success and failure alike; otherwise a failed device could never be tried
        // again.
        self->enCurso_.remove(id);
        boton_ocupado::poner(b, false);
        if (error && navigation::isCurrent(self))
            snack_bar::show(self, configuracion_ingreso_screen::mensajeDe(error, QStringLiteral("No se pudo desactivar.")));
    });
}
