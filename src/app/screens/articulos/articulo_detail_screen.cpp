/*
 * Shows one article with its movements and lets a permitted user edit it or adjust its stock.
 * Rendering is driven by the consumer: it watches the session, the article and the movements, and
 * runs again when one of them changes. An adjustment first goes through the check for an earlier
 * uncertain write, then either resends that one or opens the dialog for a new one. Both ways meet
 * in enviarAjuste(), whose busy flag keeps a second adjustment from starting until the first has
 * ended.
 */
#include "screens/articulos/articulo_detail_screen.h"

#include "controllers/articulos_controller.h"
#include "controllers/escrituras_del_catalogo.h"
#include "controllers/escrituras_inciertas.h"
#include "controllers/relectura_de_pagina.h"
#include "controllers/auth_controller.h"
#include "core/navigation/navigator.h"
#include "core/navigation/simple_page.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/contenido_en_espera.h"
#include "core/widgets/escritura_incierta_dialog.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/snack_bar.h"
#include "core/network/resultado_incierto.h"
#include "core/network/validation_errors.h"
#include "providers/articulos_providers.h"
#include "screens/articulos/ajustar_stock_dialog.h"
#include "screens/articulos/articulo_ficha.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/articulos_permiso.h"
#include "screens/articulos/movimientos_historial.h"
#include "screens/login/session_guard.h"

#include <QFrame>
#include <QVBoxLayout>

namespace ac = articulos_controller;
using mapa_de_escrituras::Escritura;

ArticuloDetailScreen::ArticuloDetailScreen(QString id, QWidget *parent) : QWidget(parent), id_(std::move(id)) {
    setObjectName(QStringLiteral("articuloDetailScreen"));
    consumer_ = new state::Consumer(this, [this] { render(); });

    contenido_ = contenido_en_espera::reservar(this, new QWidget);
    auto *columna = new QVBoxLayout(contenido_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    // The facts have a layout of their own, so that a replacement made later by render() lands
    // above the divider and not below the history.
    columnaFicha_ = new QVBoxLayout;
    columnaFicha_->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(columnaFicha_);
    auto *divisor = new QFrame;
    divisor->setFrameShape(QFrame::HLine);
    columna->addSpacing(4);
    columna->addWidget(divisor);
    auto *encabezado = new PlainLabel(QStringLiteral("Historial de movimientos"));
    encabezado->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 600; color: %1;").arg(palette::ink.name()));
    columna->addWidget(encabezado);
    historial_ = new MovimientosHistorial;
    historial_->setObjectName(QStringLiteral("historial"));
    columna->addWidget(historial_);

    pagina_ = new PaginaConEstados({.anchoMaximo = 820, .margenes = QMargins(16, 16, 16, 16)});
    pagina_->setObjectName(QStringLiteral("pagina"));

    auto *page = new SimplePage(QStringLiteral("Detalle del artículo"), pagina_);
    // Static because the refresh lambda uses it without capturing it, long after the constructor
    // has returned.
    static const std::vector<mapa_de_escrituras::Dato> datos{mapa_de_escrituras::Dato::articulo};
    page->addAction(new RefreshAction(this, [this] {
        return relectura_de_pagina::refrescar(consumer_, datos, {.articulo = id_}, ac::articuloDetailProvider(id_));
    }, nullptr, palette::ink));
    editar_ = new IconButton(QStringLiteral("edit"), palette::ink, QStringLiteral("Editar"));
    editar_->setObjectName(QStringLiteral("editar"));
    connect(editar_, &QAbstractButton::clicked, this, [this] { editar(); });
    page->addAction(editar_);
    ajustar_ = FloatingActionButton::extendido(QStringLiteral("tune"), QStringLiteral("Ajustar stock"));
    ajustar_->setObjectName(QStringLiteral("ajustarStock"));
    connect(ajustar_, &QAbstractButton::clicked, this, [this] { ajustarStock(); });
    page->setFloatingActionButton(ajustar_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // These steps come last: render() uses the page, the history and both buttons, so they must
    // exist by then. The opening call precedes the first render, which is where this screen first
    // watches the article and its movements.
    relectura_de_pagina::alAbrir(datos, {.articulo = id_});
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

// Everything is watched before the early return below, so a change in permission or movements
// still renders while the article is not there yet.
void ArticuloDetailScreen::render() {
    const bool puede = articulos_permiso::puedeModificar(consumer_->watch(auth_controller::authControllerProvider));
    editar_->setVisible(puede);
    ajustar_->setVisible(puede);
    // ajustando_ is a plain member that no provider reports, so whoever changes it must also
    // schedule a render.
    ajustar_->setOcupado(ajustando_);

    const auto articulo = consumer_->watch(ac::articuloDetailProvider(id_));
    historial_->mostrar(consumer_->watch(ac::articuloMovimientosProvider(id_)));
    const ArticuloModel *a = pagina_->mostrar(articulo);
    // Without an article to show, pagina_ has already been given the state, and the facts from an
    // earlier render stay untouched.
    if (!a) return;
    // The facts widget is filled once, in its constructor, so a changed article needs a new one.
    // An equal article keeps the present widget, which avoids rebuilding it on renders caused by
    // the session, the movements or the busy flag.
    if (!ficha_ || !(ficha_->articulo() == *a)) {
        // Deletion waits for the event loop; the pointer is replaced at once, so nothing here uses
        // the old widget again.
        if (ficha_) ficha_->deleteLater();
        ficha_ = new ArticuloFicha(*a);
        ficha_->setObjectName(QStringLiteral("ficha"));
        columnaFicha_->addWidget(ficha_);
    }
    pagina_->mostrarContenido(contenido_);
}

void ArticuloDetailScreen::editar() {
    // Read, not watched: a click needs only the present value. Until the article has loaded, the
    // click does nothing.
    const auto articulo = consumer_->read(ac::articuloDetailProvider(id_));
    const ArticuloModel *a = articulo.valueOrNull();
    if (!a) return;
    if (Navigator *n = Navigator::of(this)) n->push(new ArticuloFormScreen(*a));
}

// Of the two callbacks, the first receives an earlier uncertain adjustment of this article to send
// again, the second starts a new one. Either may run after the screen is gone, hence the guard.
void ArticuloDetailScreen::ajustarStock() {
    if (ajustando_) return;
    auto alive = async::guard(this);
    escritura_incierta_dialog::antesDeEscribir(
        this, *consumer_, Escritura::stockAjustado, id_,
        [alive](EscrituraIncierta pendiente) {
            // The busy flag is checked again because another adjustment may have started since the
            // click. sinValor drops the resend's result, as enviarAjuste() takes a task without a
            // value.
            if (alive && !alive->ajustando_)
                alive->enviarAjuste(async::sinValor(escrituras_inciertas::reenviar(*alive->consumer_, std::move(pendiente))));
        },
        [alive] {
            if (alive) alive->pedirAjuste();
        });
}

// The intention starts with an empty description, because the quantity is known only when the
// dialog answers. The callback holds its own copy and is mutable so that it can fill the text in
// before sending.
void ArticuloDetailScreen::pedirAjuste() {
    // One adjustment, one id: made as its dialog opens.
    IntencionDeEscritura intencion =
        escrituras_inciertas::nueva(*consumer_, Escritura::stockAjustado, id_, QString(), std::nullopt);
    auto alive = async::guard(this);
    AjustarStockDialog::abrir(this, [alive, intencion](std::optional<AjusteStock> ajuste) mutable {
        // An empty answer means the dialog was cancelled, and the intention is dropped unsent.
        if (!alive || !ajuste || alive->ajustando_) return;
        const auto articulo = alive->consumer_->read(ac::articuloDetailProvider(alive->id_));
        // For an article described as "Yerba", 5 gives "Ajuste de stock de Yerba (+5)" and -3
        // gives "(-3)": the number brings its own minus, so only the plus is added. Without a
        // loaded article the name is left out.
        intencion.descripcion = QStringLiteral("Ajuste de stock") +
                                (articulo.valueOrNull() ? QStringLiteral(" de ") + articulo.valueOrNull()->descripcion
                                                        : QString()) +
                                QStringLiteral(" (") + (ajuste->cantidad > 0 ? QStringLiteral("+") : QString()) +
                                QString::number(ajuste->cantidad) + QLatin1Char(')');
        auto repository = alive->consumer_->read(articulos_providers::articulosRepositoryProvider);
        alive->enviarAjuste(escrituras_del_catalogo::ajustarStock(std::move(repository), std::move(intencion), alive->id_,
                                                                  ajuste->cantidad, ajuste->nota));
    });
}

// Takes over the running adjustment, new or resent. The flag is set before waiting, so a further
// click returns at once in ajustarStock().
void ArticuloDetailScreen::enviarAjuste(async::Task<void> ajuste) {
    ajustando_ = true;
    consumer_->scheduleRender();
    auto alive = async::guard(this);
    async::whenDone(std::move(ajuste), [alive](std::exception_ptr error) {
        // If the screen was closed meanwhile, there is no flag to clear and nowhere to show the
        // outcome.
        if (!alive) return;
        // Cleared on success and failure alike; otherwise the button would stay busy and no
        // further adjustment could start.
        alive->ajustando_ = false;
        alive->consumer_->scheduleRender();
        alive->ajusteTerminado(error);
    });
}

// A null error means success. On failure the ordinary message is built first and passed with the
// error to textoDeFalla, which returns the text to show.
void ArticuloDetailScreen::ajusteTerminado(std::exception_ptr error) {
    snack_bar::show(this, error ? resultado_incierto::textoDeFalla(
                                      error, QStringLiteral("Error al ajustar stock: ") + ValidationErrors::messageOf(error))
                                : QStringLiteral("Stock ajustado"));
}
