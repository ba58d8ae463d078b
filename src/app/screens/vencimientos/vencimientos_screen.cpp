/*
 * Shows the lists of expiring, expired and absent members under a three-way switch. The page keeps
 * just the chosen tab and day window; render derives everything visible from these two and from
 * the watched providers. Choosing a tab or window stores it, empties the list and renders again,
 * while refrescar invalidates the data and waits for the new list. Row callbacks lead back to
 * abrirFicha and escribir through guarded pointers, since the page may be gone by then.
 */
#include "screens/vencimientos/vencimientos_screen.h"

#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/platform/enlace_externo.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/cuerpo_de_lista.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/selector_segmentado.h"
#include "core/widgets/snack_bar.h"
#include "providers/vencimientos_providers.h"
#include "screens/login/session_guard.h"
#include "screens/socios/socio_detail_screen.h"
#include "screens/vencimientos/vencimiento_filas.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

VencimientosScreen::VencimientosScreen(QWidget *parent) : QWidget(parent) {
    consumer_ = new state::Consumer(this, [this] { render(); });

    segmentos_ = new SelectorSegmentado({{QStringLiteral("por_vencer"), QStringLiteral("Por vencer")},
                                         {QStringLiteral("vencidos"), QStringLiteral("Vencidos")},
                                         {QStringLiteral("ausentes"), QStringLiteral("Ausentes")}});
    segmentos_->setObjectName(QStringLiteral("segmentos"));
    segmentos_->alElegir([this](const QString &valor) { elegirPestana(valor); });

    filaVentana_ = new QWidget;
    auto *h = new QHBoxLayout(filaVentana_);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(new PlainLabel(QStringLiteral("Sin venir hace:")));
    std::vector<ChipsDeEleccion::Opcion> opciones;
    for (int dias : {7, 14, 30}) opciones.push_back({QStringLiteral("%1 días").arg(dias), QString::number(dias)});
    // The chips can report that nothing is chosen; that is ignored, so ventana_ keeps a valid
    // number of days.
    ventanas_ = new ChipsDeEleccion(std::move(opciones), [this](const std::optional<QString> &clave) {
        if (clave) elegirVentana(clave->toInt());
    });
    ventanas_->setObjectName(QStringLiteral("ventana"));
    h->addWidget(ventanas_, 1);

    lista_ = new PaginaConEstados({.alRecargar = PaginaConEstados::AlRecargar::cargando});

    const auto cuerpo = cuerpo_de_lista::nuevo(lista_);
    cuerpo.cabecera->addWidget(segmentos_);
    cuerpo.cabecera->addWidget(filaVentana_);

    auto *refresh = new RefreshAction(this, [this] { return refrescar(); });
    refresh->setObjectName(QStringLiteral("actualizar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Vencimientos"), cuerpo.widget,
                                      {.section = AppSection::vencimientos, .actions = {refresh}}));
    // The first render comes after all widgets exist, because render uses the switch, the chips,
    // their row and the list without null checks.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void VencimientosScreen::elegirPestana(const QString &pestana) {
    pestana_ = pestana;
    segmentos_->elegir(pestana);
    // Rows of all the tabs are keyed by socioId, so one member can have the same key in two lists.
    // Emptying first keeps rows of the previous tab from being taken for rows of the new one.
    lista_->lista()->vaciar();
    consumer_->renderNow();
}

void VencimientosScreen::elegirVentana(int dias) {
    ventana_ = dias;
    // The rows on show belong to the previous window, so they go before the new one is watched.
    lista_->lista()->vaciar();
    consumer_->renderNow();
}

async::Task<void> VencimientosScreen::refrescar() {
    // The desktop's pull-down: the whole family of the list shown, then wait for it.
    try {
        if (pestana_ == QLatin1String("ausentes")) {
            // Invalidation covers every day window, but only the one on show is awaited. With 14
            // days chosen, the 7 and 30 day lists lose their cached answers too, and the refresh
            // does not wait for them.
            consumer_->invalidateFamily(vencimientos_providers::ausentesProvider);
            auto lista = consumer_->read(vencimientos_providers::ausentesProvider(ventana_).future());
            co_await std::move(lista);
        } else {
            consumer_->invalidateFamily(vencimientos_providers::vencimientosProvider);
            // Read after the invalidation, so the awaited future is that of the renewed list and
            // not of the old answer.
            auto lista = consumer_->read(vencimientos_providers::vencimientosProvider(pestana_).future());
            co_await std::move(lista);
        }
    } catch (...) {
        // The list shows the failure itself.
    }
}

void VencimientosScreen::abrirFicha(const QString &socioId, bool vencimiento) {
    Navigator *n = Navigator::of(this);
    if (!n) return;
    auto *ficha = new SocioDetailScreen(socioId);
    const QPointer<VencimientosScreen> self(this);
    // When the record closes, what it may have changed is asked again.
    connect(ficha, &QObject::destroyed, this, [self, vencimiento] {
        if (!self) return;
        // A record opened from an expiry row drops both families, since a renewal or a visit may
        // have been entered there. One opened from an absentee row drops only the absentees.
        if (vencimiento) self->consumer_->invalidateFamily(vencimientos_providers::vencimientosProvider);
        self->consumer_->invalidateFamily(vencimientos_providers::ausentesProvider);
    });
    n->push(ficha);
}

void VencimientosScreen::escribir(const QString &url) {
    const QPointer<VencimientosScreen> self(this);
    // The address is a parameter and not a capture: a coroutine keeps its parameters in its own
    // frame, while captures would be gone with the temporary lambda once it suspends.
    async::whenDone(
        [](QString direccion) -> async::Task<void> {
            auto apertura = enlace_externo::abrir(direccion);
            const bool abierto = co_await std::move(apertura);
            // An opening that reports false becomes an exception, so the handler below deals with
            // it in the same way as with a thrown error.
            if (!abierto) throw std::runtime_error("no se abrió");
        }(url),
        [self](std::exception_ptr error) {
            // The message is left out when the page has been destroyed or another page now covers
            // it.
            if (error && self && navigation::isCurrent(self)) snack_bar::show(self, QStringLiteral("No se pudo abrir WhatsApp."));
        });
}

// Runs on each redraw and sets the whole visible state again. The expiry provider is watched in
// every tab because the switch shows its counts; the absentees' provider is watched only while its
// tab is chosen.
void VencimientosScreen::render() {
    const bool ausentes = pestana_ == QLatin1String("ausentes");
    filaVentana_->setVisible(ausentes);
    // The chip keys are the day numbers as text, so 14 selects the chip with key "14".
    ventanas_->setSeleccionada(QString::number(ventana_));

    // The counts come with either list; the absentees' tab keeps those of "por_vencer".
    const auto estado =
        consumer_->watch(vencimientos_providers::vencimientosProvider(ausentes ? QStringLiteral("por_vencer") : pestana_));
    // Null while no answer has been received; the switch then shows plain labels. With porVencer 3
    // the first becomes "Por vencer (3)".
    const auto *vencimientos = estado.valueOrNull();
    segmentos_->setEtiqueta(QStringLiteral("por_vencer"),
                            vencimientos ? QStringLiteral("Por vencer (%1)").arg(vencimientos->porVencer) : QStringLiteral("Por vencer"));
    segmentos_->setEtiqueta(QStringLiteral("vencidos"),
                            vencimientos ? QStringLiteral("Vencidos (%1)").arg(vencimientos->vencidos) : QStringLiteral("Vencidos"));

    const QPointer<VencimientosScreen> self(this);
    const auto alEscribir = [self](const QString &url) {
        if (self) self->escribir(url);
    };
    if (ausentes) {
        const auto lista = consumer_->watch(vencimientos_providers::ausentesProvider(ventana_));
        // The order of these checks decides what a reload looks like. Loading without a value
        // shows the loading state, a settled error shows the message even if an older value
        // exists, and a reload that still has a value falls through and keeps its rows visible.
        if (lista.isLoading() && !lista.hasValue()) {
            lista_->mostrarCargando();
            return;
        }
        if (lista.hasError() && !lista.isLoading()) {
            lista_->mostrarMensaje(QStringLiteral("No pudimos cargar los socios ausentes."));
            return;
        }
        const auto *ausentesModel = lista.valueOrNull();
        if (!ausentesModel) return;
        if (ausentesModel->data.empty()) {
            lista_->mostrarMensaje(QStringLiteral("Todos vinieron en los últimos %1 días.").arg(ventana_));
            return;
        }
        lista_->mostrarFilas(ausentesModel->data, [](const AusenteModel &a) { return a.socioId; },
                             [self, alEscribir](const AusenteModel &a) {
                                 // The id is copied into the tap handler, because the model
                                 // reference is only good while the row is being built.
                                 return vencimientos_screen::filaDeAusente(a, alEscribir, [self, id = a.socioId] {
                                     if (self) self->abrirFicha(id, false);
                                 });
                             });
        return;
    }
    // The same order of checks as for the absentees, applied to the state already watched above
    // for the counts.
    if (estado.isLoading() && !estado.hasValue()) {
        lista_->mostrarCargando();
        return;
    }
    if (estado.hasError() && !estado.isLoading()) {
        lista_->mostrarMensaje(QStringLiteral("No pudimos cargar los vencimientos."));
        return;
    }
    if (!vencimientos) return;
    if (vencimientos->data.empty()) {
        // The days named here come from the answer itself, not from ventana_, which applies to
        // absentees only.
        lista_->mostrarMensaje(pestana_ == QLatin1String("por_vencer")
                                   ? QStringLiteral("Nadie vence en los próximos %1 días.").arg(vencimientos->avisoDias)
                                   : QStringLiteral("No hay vencidos en los últimos %1 días.").arg(vencimientos->diasVencidos));
        return;
    }
    lista_->mostrarFilas(vencimientos->data, [](const VencimientoModel &v) { return v.socioId; },
                         [self, alEscribir](const VencimientoModel &v) {
                             return vencimientos_screen::filaDeVencimiento(v, alEscribir, [self, id = v.socioId] {
                                 if (self) self->abrirFicha(id, true);
                             });
                         });
}
