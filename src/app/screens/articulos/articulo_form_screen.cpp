/*
 * Builds the article form, looks up barcodes for it and saves what was typed. The widgets hold the
 * texts, while the promotion dates and the VAT rate live in desde_, hasta_ and alicuotaIva_, which
 * the buttons and the drop-down write. Saving gathers all of it into an Entrada, has
 * articulo_form::cuerpo() check it and hands the body to enviar(). Saving and lookup each set a
 * busy flag, run a coroutine and clear the flag when it ends. The form can be destroyed while such
 * work is waiting, so each continuation checks a guard before it touches a member.
 */
#include "screens/articulos/articulo_form_screen.h"

#include "controllers/articulos_controller.h"
#include "controllers/escrituras_del_catalogo.h"
#include "core/async/timers.h"
#include "core/formato/formato.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/navigator.h"
#include "core/navigation/simple_page.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/campo_con_etiqueta.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/date_picker.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "providers/arca_providers.h"
#include "providers/articulos_providers.h"
#include "screens/articulos/articulo_form_cuerpo.h"
#include "screens/articulos/remote_scan_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace ac = articulos_controller;

namespace {

// The drop-down lists the rates in this order. 21 has to stay among them, because render() falls
// back to it.
constexpr double kTasasIvaArticulo[] = {21, 10.5, 27, 5, 2.5, 0};

AppTextField *campoDeTextoArticulo(const QString &etiqueta, const QString &nombre, const QString &texto,
                           AppTextField::Keyboard teclado = AppTextField::Keyboard::Text) {
    auto *f = new AppTextField({.label = etiqueta, .keyboard = teclado});
    f->setObjectName(nombre);
    f->setText(texto);
    return f;
}

// Without a value the input stays blank, which reads differently from a typed 0: for the
// promotional price, blank means that there is none.
CampoMonto *campoDePrecioArticulo(const QString &etiqueta, const QString &nombre, std::optional<qint64> centavos) {
    auto *f = new CampoMonto(etiqueta);
    f->setObjectName(nombre);
    if (centavos) f->setText(articulo_form::pesosConPunto(*centavos));
    return f;
}

// A null left widget is skipped, and the right one then takes the whole row. That is the case of
// the minimum stock when an article is being edited.
QHBoxLayout *filaDeDosArticulo(QWidget *izquierda, QWidget *derecha) {
    auto *fila = new QHBoxLayout;
    fila->setSpacing(12);
    if (izquierda) fila->addWidget(izquierda, 1, Qt::AlignTop);
    fila->addWidget(derecha, 1, Qt::AlignTop);
    return fila;
}

QPushButton *botonDeFechaPromocion(const QString &nombre) {
    auto *b = new QPushButton;
    b->setObjectName(nombre);
    b->setProperty("variant", QStringLiteral("outlined"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Only the returned frame goes into the layout. The caller keeps its own pointer to the field,
// which is still the one to read and to mark with an error.
QWidget *conAyudaArticulo(QWidget *campo, const QString &ayuda) {
    auto *marco = new QWidget;
    auto *v = new QVBoxLayout(marco);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(campo);
    v->addWidget(campo_con_etiqueta::ayuda(ayuda));
    return marco;
}

QString textoOpcionalArticulo(const std::optional<QString> &t) { return t.value_or(QString()); }

} // namespace

// articulo_ is declared before alicuotaIva_ in the class, so it is already filled when the rate is
// read from it. Swapping the two declarations would read it too early.
ArticuloFormScreen::ArticuloFormScreen(std::optional<ArticuloModel> articulo, QWidget *parent)
    : QWidget(parent), articulo_(std::move(articulo)),
      alicuotaIva_(articulo_ ? articulo_->alicuotaIva : 21.0) {
    setObjectName(QStringLiteral("articuloFormScreen"));
    // A default article stands in when creating, so the inputs below are filled by the same code
    // in both modes.
    const ArticuloModel base = articulo_.value_or(ArticuloModel{});
    if (articulo_) {
        desde_ = articulo_->promocionDesde;
        hasta_ = articulo_->promocionHasta;
    }

    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);

    descripcion_ = campoDeTextoArticulo(QStringLiteral("Descripción"), QStringLiteral("descripcion"), base.descripcion);
    columna->addWidget(descripcion_);

    codigoBarras_ = campoDeTextoArticulo(QStringLiteral("Código de barras"), QStringLiteral("codigoBarras"),
                                 textoOpcionalArticulo(base.codigoBarras));
    connect(codigoBarras_, &AppTextField::submitted, this, [this](const QString &texto) { buscarPorCodigo(texto); });
    celular_ = new IconButton(QStringLiteral("smartphone"), palette::primary, QStringLiteral("Escanear con el celular"));
    celular_->setObjectName(QStringLiteral("escanearConCelular"));
    connect(celular_, &QAbstractButton::clicked, this, [this] { escanearConCelular(); });
    lupa_ = new IconButton(QStringLiteral("search"), palette::primary, QStringLiteral("Buscar datos por código"));
    lupa_->setObjectName(QStringLiteral("buscarCodigo"));
    connect(lupa_, &QAbstractButton::clicked, this, [this] { buscarPorCodigo(codigoBarras_->text()); });
    // Page 0 is the magnifier and page 1 the spinner. setBuscando() picks them by these indexes,
    // so the order of the two addWidget calls matters.
    buscarCodigo_ = new QStackedWidget;
    buscarCodigo_->addWidget(lupa_);
    auto *spinnerCaja = new QWidget;
    auto *spinnerCentro = new QHBoxLayout(spinnerCaja);
    spinnerCentro->setContentsMargins(0, 0, 0, 0);
    spinnerCentro->addWidget(new BusySpinner(palette::primary, 20, 2), 0, Qt::AlignCenter);
    buscarCodigo_->addWidget(spinnerCaja);
    // A fixed size keeps the row from shifting when the spinner takes the place of the magnifier.
    buscarCodigo_->setFixedSize(lupa_->sizeHint());
    auto *filaCodigo = new QHBoxLayout;
    filaCodigo->setSpacing(8);
    filaCodigo->addWidget(codigoBarras_, 1);
    filaCodigo->addWidget(celular_, 0, Qt::AlignVCenter);
    filaCodigo->addWidget(buscarCodigo_, 0, Qt::AlignVCenter);
    columna->addLayout(filaCodigo);

    marca_ = campoDeTextoArticulo(QStringLiteral("Marca"), QStringLiteral("marca"), textoOpcionalArticulo(base.marca));
    rubro_ = campoDeTextoArticulo(QStringLiteral("Rubro"), QStringLiteral("rubro"), textoOpcionalArticulo(base.rubro));
    imagenUrl_ = campoDeTextoArticulo(QStringLiteral("URL de imagen"), QStringLiteral("imagenUrl"), textoOpcionalArticulo(base.imagenUrl),
                              AppTextField::Keyboard::Url);
    columna->addWidget(marca_);
    columna->addWidget(rubro_);
    columna->addWidget(imagenUrl_);

    // The default article has a plain number as its cost, so articulo_ is asked instead: a new
    // article must start with a blank input and not with a zero amount. The sale price follows the
    // same rule.
    precioCosto_ = campoDePrecioArticulo(QStringLiteral("Precio costo"), QStringLiteral("precioCosto"),
                                 articulo_ ? std::optional<qint64>(base.precioCosto) : std::nullopt);
    precioVenta_ = campoDePrecioArticulo(QStringLiteral("Precio venta"), QStringLiteral("precioVenta"),
                                 articulo_ ? std::optional<qint64>(base.precioVenta) : std::nullopt);
    columna->addLayout(filaDeDosArticulo(precioCosto_, precioVenta_));

    auto *promocion = new PlainLabel(QStringLiteral("Promoción / descuento"));
    promocion->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: %1;").arg(palette::ink.name()));
    columna->addSpacing(4);
    columna->addWidget(promocion);
    precioPromocional_ = campoDePrecioArticulo(QStringLiteral("Precio promocional (opcional)"),
                                       QStringLiteral("precioPromocional"), base.precioPromocional);
    columna->addWidget(conAyudaArticulo(precioPromocional_, QStringLiteral("Debe ser menor al precio de venta")));

    desdeBoton_ = botonDeFechaPromocion(QStringLiteral("desde"));
    hastaBoton_ = botonDeFechaPromocion(QStringLiteral("hasta"));
    connect(desdeBoton_, &QPushButton::clicked, this, [this] { elegirFecha(Limite::desde); });
    connect(hastaBoton_, &QPushButton::clicked, this, [this] { elegirFecha(Limite::hasta); });
    columna->addLayout(filaDeDosArticulo(desdeBoton_, hastaBoton_));
    quitarFechas_ = new QPushButton(QStringLiteral("Quitar fechas"));
    quitarFechas_->setObjectName(QStringLiteral("quitarFechas"));
    quitarFechas_->setProperty("variant", QStringLiteral("text"));
    quitarFechas_->setCursor(Qt::PointingHandCursor);
    // Only the dates held by the form are cleared. The article changes when the form is saved,
    // with both dates sent as null.
    connect(quitarFechas_, &QPushButton::clicked, this, [this] {
        desde_.reset();
        hasta_.reset();
        mostrarFechas();
    });
    columna->addWidget(quitarFechas_, 0, Qt::AlignRight);

    // When editing, stockInicial_ stays null. guardar() tests the pointer and then leaves the
    // initial stock out of the Entrada, so the body has no such key.
    if (!articulo_) {
        stockInicial_ = campoDeTextoArticulo(QStringLiteral("Stock inicial (opcional)"), QStringLiteral("stockInicial"), QString(),
                                     AppTextField::Keyboard::Number);
    }
    stockMinimo_ = campoDeTextoArticulo(QStringLiteral("Stock mínimo (opcional)"), QStringLiteral("stockMinimo"),
                                base.stockMinimo ? QString::number(*base.stockMinimo) : QString(),
                                AppTextField::Keyboard::Number);
    columna->addLayout(
        filaDeDosArticulo(stockInicial_, conAyudaArticulo(stockMinimo_, QStringLiteral("Avisa cuando quedan esta cantidad o menos"))));

    alicuotaCombo_ = new QComboBox;
    alicuotaCombo_->setObjectName(QStringLiteral("alicuotaIva"));
    // Each rate is also stored as item data, as a double. render() finds the row by that value and
    // the handler below reads it back, so neither has to parse the label.
    for (double tasa : kTasasIvaArticulo) alicuotaCombo_->addItem(etiquetaIva(tasa), tasa);
    // Qt emits activated only for a choice made by the user, so the index that render() sets does
    // not write alicuotaIva_.
    connect(alicuotaCombo_, &QComboBox::activated, this,
            [this](int index) { alicuotaIva_ = alicuotaCombo_->itemData(index).toDouble(); });
    iva_ = campo_con_etiqueta::envolver(QStringLiteral("IVA incluido en el precio"), alicuotaCombo_,
                                        QStringLiteral("Para la factura electrónica A y B"));
    iva_->setObjectName(QStringLiteral("iva"));
    // Hidden until render() finds a business registered as a VAT payer.
    iva_->hide();
    columna->addWidget(iva_);

    columna->addSpacing(8);
    guardar_ = new PrimaryButton(QStringLiteral("Guardar"), [this] { guardar(); });
    guardar_->setObjectName(QStringLiteral("guardar"));
    columna->addWidget(guardar_);
    columna->addStretch(1);

    // The form in a centred column.
    auto *cuerpo = new QWidget;
    auto *centro = new QHBoxLayout(cuerpo);
    centro->setContentsMargins(16, 16, 16, 24);
    centro->addStretch(1);
    // The maximum width works with the stretches of 1, 100 and 1. In a narrow window the form
    // takes nearly all the width; in a wide one it stops at 640 and the two sides share the rest
    // equally.
    contenido->setMaximumWidth(640);
    centro->addWidget(contenido, 100);
    centro->addStretch(1);

    page_ = new SimplePage(titulo(), cuerpo, SimplePage::Body::scrolling);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);

    // render() does not touch the date buttons, so their first texts are set here.
    mostrarFechas();
    // The consumer comes last because render() uses alicuotaCombo_ and iva_, which must exist by
    // the time renderNow() runs it.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
}

QString ArticuloFormScreen::titulo() const {
    return esEdicion() ? QStringLiteral("Editar artículo") : QStringLiteral("Nuevo artículo");
}

// A rate equal to its floor is printed as an integer, so 21 gives "21 %". For 10.5 the floor is
// 10, so it is printed as "10.5" and the point becomes a comma: "10,5 %". Zero counts as whole and
// gives "0 %".
QString ArticuloFormScreen::etiquetaIva(double tasa) {
    const QString numero = tasa == std::floor(tasa) ? QString::number(qint64(tasa))
                                                    : QString::number(tasa, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return numero + QStringLiteral(" %");
}

void ArticuloFormScreen::render() {
    const auto arca = consumer_->watch(arca_providers::arcaEstadoProvider);
    // While the state is loading or has failed there is no data, estado is null and the VAT row
    // stays hidden.
    const ArcaEstado *estado = arca.isData() ? arca.valueOrNull() : nullptr;
    const bool inscripto = estado && estado->condicionIva == QLatin1String("responsable_inscripto");
    if (inscripto) {
        // The drop-down is set again from alicuotaIva_ on each render, so a choice already made
        // survives a change of the watched state. A rate outside the list shows as 21 %.
        int index = alicuotaCombo_->findData(alicuotaIva_);
        if (index < 0) index = alicuotaCombo_->findData(21.0);
        alicuotaCombo_->setCurrentIndex(index);
    }
    iva_->setVisible(inscripto);
}

// Brings the two buttons in line with desde_ and hasta_. It has to run after each change to either
// date, since nothing watches them.
void ArticuloFormScreen::mostrarFechas() {
    desdeBoton_->setText(desde_ ? QStringLiteral("Desde: ") + formato::fechaCorta(desde_->date())
                                : QStringLiteral("Vigencia desde"));
    hastaBoton_->setText(hasta_ ? QStringLiteral("Hasta: ") + formato::fechaCorta(hasta_->date())
                                : QStringLiteral("Vigencia hasta"));
    quitarFechas_->setVisible(desde_ || hasta_);
}

// Opens the calendar on the date already held for that limit, or on today. The days offered run
// from 365 before today to 730 after it.
void ArticuloFormScreen::elegirFecha(Limite limite) {
    const QDate hoy = async::now().date();
    const std::optional<QDateTime> &actual = limite == Limite::desde ? desde_ : hasta_;
    const QDate inicial = actual ? actual->date() : hoy;
    auto alive = async::guard(this);
    date_picker::abrir(this, inicial, hoy.addDays(-365), hoy.addDays(730), [alive, limite](std::optional<QDate> dia) {
        // Closing the calendar without a day keeps the date that was there. The guard covers a
        // form destroyed while the calendar was open.
        if (!alive || !dia) return;
        // The picker gives a day only, so it is held as local midnight. The request takes the date
        // part back out, and the hour is never sent.
        const QDateTime medianoche(*dia, QTime(0, 0), Qt::LocalTime);
        (limite == Limite::desde ? alive->desde_ : alive->hasta_) = medianoche;
        alive->mostrarFechas();
    });
}

void ArticuloFormScreen::guardar() {
    // A save already under way makes a second call do nothing, so one press cannot lead to two
    // requests.
    if (guardando_) return;
    // cuerpo() reports one refusal at a time, so an error left from an earlier attempt could sit
    // under a field that is now right. All three are cleared before checking again.
    for (AppTextField *f : {static_cast<AppTextField *>(precioCosto_), static_cast<AppTextField *>(precioVenta_),
                            static_cast<AppTextField *>(precioPromocional_)})
        f->setErrorText(QString());
    articulo_form::Entrada e;
    e.descripcion = descripcion_->text();
    e.codigoBarras = codigoBarras_->text();
    e.marca = marca_->text();
    e.rubro = rubro_->text();
    e.imagenUrl = imagenUrl_->text();
    e.precioCosto = precioCosto_->text();
    e.precioVenta = precioVenta_->text();
    e.precioPromocional = precioPromocional_->text();
    // Without this input the optional stays empty, which cuerpo() takes as editing.
    if (stockInicial_) e.stockInicial = stockInicial_->text();
    e.stockMinimo = stockMinimo_->text();
    e.promocionDesde = desde_;
    e.promocionHasta = hasta_;
    e.alicuotaIva = alicuotaIva_;

    auto resultado = articulo_form::cuerpo(e);
    if (const auto *rechazo = std::get_if<articulo_form::Rechazo>(&resultado)) {
        // A blank description and a promotional price that is too high show as a floating message.
        // Only an amount that cannot be read goes on to be marked under its field.
        if (!rechazo->bajoElCampo) {
            snack_bar::show(this, rechazo->mensaje);
            return;
        }
        // The last branch needs no test: a refusal shown under a field comes from one of the three
        // amounts, never from the description.
        CampoMonto *campo = rechazo->campo == articulo_form::Campo::precioCosto   ? precioCosto_
                            : rechazo->campo == articulo_form::Campo::precioVenta ? precioVenta_
                                                                                  : precioPromocional_;
        campo->setErrorText(rechazo->mensaje);
        campo->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The flag is set before the request is made, so the check at the top of guardar() already
    // holds while it runs.
    setGuardando(true);
    auto alive = async::guard(this);
    // This runs after success as well, while the form is closing. By then enviar() has taken the
    // action from the button, so ending the busy state does not make saving possible again. The
    // exception is ignored because enviar() has already shown it.
    async::whenDone(enviar(std::get<OrderedJson>(std::move(resultado))), [alive](std::exception_ptr) {
        if (alive) alive->setGuardando(false);
    });
}

// The body is taken by value because it must live in the coroutine across the wait. A reference to
// the caller's local would be left dangling.
async::Task<void> ArticuloFormScreen::enviar(OrderedJson cuerpo) {
    auto alive = async::guard(this);
    try {
        auto repository = consumer_->read(articulos_providers::articulosRepositoryProvider);
        // No id asks for a new article; an id asks for an update of that one.
        const std::optional<QString> id = articulo_ ? std::optional<QString>(articulo_->id) : std::nullopt;
        auto guardado = escrituras_del_catalogo::guardarArticulo(std::move(repository), id, cuerpo);
        co_await std::move(guardado);
        // If the form went away during the request, the article is saved but there is nothing left
        // to close.
        if (!alive) co_return;
        // Saved: nothing more is sent from this form.
        guardar_->setAction({});
        cierre_de_formulario::cerrar(this, QStringLiteral("Artículo guardado"));
    } catch (...) {
        const QString mensaje = QStringLiteral("Error al guardar: ") + async::describe(std::current_exception());
        if (alive) snack_bar::show(this, mensaje);
    }
}

// Enter, the magnifier and the phone scan all come through here, so trimming and the busy state
// are handled once. A blank code starts no lookup.
void ArticuloFormScreen::buscarPorCodigo(const QString &codigo) {
    const QString recortado = codigo.trimmed();
    if (recortado.isEmpty()) return;
    setBuscando(true);
    auto alive = async::guard(this);
    async::whenDone(consultarCodigo(recortado), [alive](std::exception_ptr) {
        if (alive) alive->setBuscando(false);
    });
}

// The code is taken by value because the caller's string is gone before the answer arrives. A
// failure is kept as text and shown after the guard check, and its fixed prefix means that an
// empty falla stands for no failure.
async::Task<void> ArticuloFormScreen::consultarCodigo(QString codigo) {
    auto alive = async::guard(this);
    std::optional<ProductoLookupResult> resultado;
    QString falla;
    try {
        auto repository = consumer_->read(articulos_providers::articulosRepositoryProvider);
        resultado = co_await repository->buscarPorCodigo(codigo);
    } catch (...) {
        falla = QStringLiteral("Error al buscar el código: ") + async::describe(std::current_exception());
    }
    if (!alive) co_return;
    if (!falla.isEmpty()) {
        snack_bar::show(this, falla);
        co_return;
    }
    // An empty result is a normal answer, not an error, and leaves the inputs as they are.
    if (!resultado) {
        snack_bar::show(this, QStringLiteral("No se encontró información para este código."));
        co_return;
    }
    if (resultado->esArticuloPropio()) {
        // The page is replaced only while this form is on top, so a late answer cannot swap out
        // something opened over it. The new form starts from the article found, and what was typed
        // here is dropped.
        if (Navigator *n = Navigator::of(this); n && n->isTopmost(this)) n->replace(new ArticuloFormScreen(*resultado->articulo));
        co_return;
    }
    completarConSugerencia(*resultado);
}

void ArticuloFormScreen::completarConSugerencia(const ProductoLookupResult &sugerencia) {
    const std::pair<AppTextField *, const std::optional<QString> *> campos[] = {
        {descripcion_, &sugerencia.descripcion}, {marca_, &sugerencia.marca}, {imagenUrl_, &sugerencia.imagenUrl}};
    // An input with only spaces counts as blank. A suggestion without a value for a field skips
    // it, so text already typed is never overwritten.
    for (const auto &[campo, valor] : campos)
        if (campo->text().trimmed().isEmpty() && *valor) campo->setText(**valor);
    snack_bar::show(this, QStringLiteral("Datos completados automáticamente."));
}

void ArticuloFormScreen::escanearConCelular() {
    if (guardando_) return;
    auto alive = async::guard(this);
    RemoteScanDialog::abrir(this, [alive](std::optional<QString> codigo) {
        if (alive) alive->usarCodigoEscaneado(codigo);
    });
}

// The code is written into the input before the lookup, so it stays there to be saved even if
// nothing is found.
void ArticuloFormScreen::usarCodigoEscaneado(const std::optional<QString> &codigo) {
    if (!codigo) return;
    codigoBarras_->setText(*codigo);
    buscarPorCodigo(*codigo);
}

// The flag, the button and the phone scan change together. Setting guardando_ alone would leave
// the widgets out of step with it.
void ArticuloFormScreen::setGuardando(bool guardando) {
    guardando_ = guardando;
    guardar_->setBusy(guardando);
    celular_->setEnabled(!guardando);
}

// Index 1 is the spinner and 0 the magnifier, in the order the constructor added them.
void ArticuloFormScreen::setBuscando(bool buscando) {
    buscando_ = buscando;
    lupa_->setEnabled(!buscando);
    buscarCodigo_->setCurrentIndex(buscando ? 1 : 0);
}
