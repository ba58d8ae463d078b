/*
 * Keeps a quote's lines, customer and validity days as plain values beside the controls that show
 * them. The constructor fills those values, construir makes the controls once, and colocar moves
 * them between a two-column and a one-column arrangement as the width changes. A line changes
 * through a dialog or quitarLinea, after which mostrarLineas and mostrarTotales redraw from the
 * values. The discount percent and the observations live in their own controls and are read from
 * there. guardar gathers it all into a DatosPresupuesto for enviar, a coroutine whose flags keep a
 * second save from starting.
 */
#include "screens/presupuestos/presupuesto_form_screen.h"

#include "controllers/escrituras_de_presupuestos.h"
#include "controllers/presupuestos_controller.h"
#include "core/formato/formato.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_con_etiqueta.h"
#include "core/widgets/cuerpo_desplazable.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "models/articulo_model.h"
#include "providers/presupuestos_providers.h"
#include "services/presupuestos_repository.h"
#include "screens/presupuestos/linea_presupuesto_dialog.h"
#include "screens/socios/campo_de_texto.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/cliente_selector_field.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using presupuesto_form_screen::Linea;

namespace {

// Compared with >= against this page's own width: 900 gives two columns, 899 gives one.
constexpr int kAnchoMinimoDeDosColumnas = 900;
const QColor kNaranja(0xFF, 0x70, 0x0F);

// The amounts of the form are whole cents; they become a double here for display alone, so 150050
// is formatted as 1500.5.
QString pesosDelFormulario(qint64 centavos) { return formato::pesos(static_cast<double>(centavos) / 100.0); }

// A quote carries just a few of its customer's fields, so the rest is filled in: "Cliente" when
// the name is missing, and consumidorFinal whatever the customer's real condition is. That value
// must not be taken as data; guardar sends the id and nothing else of the customer. Without a
// quote or a customer id there is no customer.
std::optional<ClienteModel> clienteDelPresupuesto(const std::optional<PresupuestoModel> &p) {
    if (!p || !p->clienteId) return std::nullopt;
    ClienteModel c;
    c.id = *p->clienteId;
    c.nombre = p->clienteNombre.value_or(QStringLiteral("Cliente"));
    c.condicionIva = condicion_iva::consumidorFinal;
    c.telefono = p->clienteTelefono;
    return c;
}

QFrame *divisorDelFormulario() {
    auto *d = new QFrame;
    d->setFrameShape(QFrame::HLine);
    d->setStyleSheet(QStringLiteral("color: %1;").arg(palette::hairline.name()));
    return d;
}

// Label at the left, amount at the right.
QWidget *filaDeTotal(QLabel *etiqueta, QLabel *monto) {
    auto *fila = new QWidget;
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(etiqueta, 1);
    h->addWidget(monto);
    return fila;
}

// Empties the layout from the front until takeAt gives null. takeAt hands over the item, hence the
// delete, while the widget belongs to its parent and is dealt with apart; a stretch has no widget.
// Hiding and unparenting take the old row out of the page at once, though its deletion waits for
// the event loop.
void vaciarLayout(QLayout *layout) {
    // Released later: a row's own button may be what asked for this.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace

// The values are set before construir because the controls take their initial state from them: the
// selector from cliente_, the combo from dias_. presupuesto_ is kept afterwards, as its presence
// is what tells an edit from a new quote in the title, the button and the request.
PresupuestoFormScreen::PresupuestoFormScreen(std::optional<PresupuestoModel> presupuesto, QWidget *parent)
    : QWidget(parent), presupuesto_(std::move(presupuesto)) {
    if (presupuesto_) {
        lineas_ = presupuesto_form_screen::lineasIniciales(*presupuesto_);
        cliente_ = clienteDelPresupuesto(presupuesto_);
        dias_ = presupuesto_form_screen::diasIniciales(*presupuesto_);
    }
    construir();
}

// Makes the controls without placing them; colocar does that. The options and totals must exist
// before mostrarTotales runs, since it reads descuento_ and writes to the amount labels and to
// plegable_.
void PresupuestoFormScreen::construir() {
    clienteField_ = new ClienteSelectorField(cliente_, [this](std::optional<ClienteModel> c) { cambiarCliente(std::move(c)); });
    clienteField_->setObjectName(QStringLiteral("cliente"));
    buscador_ = new ArticuloSearchField([this](const ArticuloModel &a) { agregarArticulo(a); });
    buscador_->setObjectName(QStringLiteral("buscarArticulo"));

    auto *listaDeLineas = new QWidget;
    filas_ = new QVBoxLayout(listaDeLineas);
    filas_->setContentsMargins(0, 0, 0, 0);
    filas_->setSpacing(0);
    lineasArea_ = new QScrollArea;
    lineasArea_->setObjectName(QStringLiteral("lineas"));
    lineasArea_->setWidgetResizable(true);
    lineasArea_->setFrameShape(QFrame::NoFrame);
    lineasArea_->setWidget(listaDeLineas);
    // Room for two lines, also when the window is short (the page scrolls then).
    lineasArea_->setMinimumHeight(120);

    opciones_ = construirOpciones();
    plegable_ = new QToolButton;
    plegable_->setObjectName(QStringLiteral("opcionesPlegables"));
    plegable_->setCheckable(true);
    plegable_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    plegable_->setArrowType(Qt::RightArrow);
    plegable_->setAutoRaise(true);
    connect(plegable_, &QToolButton::toggled, this, [this](bool abierto) {
        plegable_->setArrowType(abierto ? Qt::DownArrow : Qt::RightArrow);
        // On a wide page the options stay visible whatever the button's state. The checked state
        // survives there and decides again in colocar when the page turns narrow.
        if (!ancho_) opciones_->setVisible(abierto);
    });
    totales_ = construirTotales();

    cuerpo_ = new QWidget;
    panel_ = new QWidget;
    derecha_ = new QScrollArea;
    derecha_->setWidgetResizable(true);
    derecha_->setFrameShape(QFrame::NoFrame);
    derecha_->setFixedWidth(380);
    derecha_->setWidget(panel_);

    const QString titulo = presupuesto_ ? QStringLiteral("Presupuesto #") + QString::number(presupuesto_->numero)
                                        : QStringLiteral("Nuevo presupuesto");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(titulo, cuerpo_desplazable::envolver(cuerpo_)));

    mostrarLineas();
    mostrarTotales();
    // A first arrangement before the real width is known. It goes through although ancho_ already
    // starts as true, because colocado_ is still false; resizeEvent corrects it later.
    colocar(true);
}

QWidget *PresupuestoFormScreen::construirOpciones() {
    auto *opciones = new QWidget;
    auto *v = new QVBoxLayout(opciones);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(12);
    validez_ = new QComboBox;
    validez_->setObjectName(QStringLiteral("validez"));
    // The days travel as item data, so the handler below reads a number and not the label; 0
    // stands for no expiry.
    for (int d : presupuesto_form_screen::diasDeValidez()) validez_->addItem(presupuesto_form_screen::etiquetaDeValidez(d), d);
    // Set before the signal is connected: mostrarTotales would otherwise run while the total
    // labels are still null. The search finds an entry, since dias_ is either the default 15 or a
    // result of diasIniciales, which returns offered values.
    validez_->setCurrentIndex(validez_->findData(dias_));
    connect(validez_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 means no selection and falls back to 15, the same default the field has.
        dias_ = i < 0 ? 15 : validez_->itemData(i).toInt();
        mostrarTotales();
    });
    fila->addWidget(campo_con_etiqueta::envolver(QStringLiteral("Validez"), validez_), 1);
    auto *porciento = new PlainLabel(QStringLiteral("%"));
    descuento_ = new AppTextField({.label = QStringLiteral("Descuento"), .keyboard = AppTextField::Keyboard::Number,
                                   .suffix = porciento});
    descuento_->setObjectName(QStringLiteral("descuento"));
    descuento_->setFixedWidth(130);
    // Restricts the characters typed, not the number they make: "1.2.3" passes here and porcentaje
    // then reads it as 0. The 0 to 100 range is likewise applied there, not in the field.
    descuento_->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), descuento_));
    // Filled before textChanged is connected, for the same reason as the validity:
    // construirTotales has not made its labels yet.
    if (presupuesto_) descuento_->setText(presupuesto_form_screen::descuentoInicial(*presupuesto_));
    connect(descuento_, &AppTextField::textChanged, this, [this] { mostrarTotales(); });
    fila->addWidget(descuento_, 0, Qt::AlignBottom);
    v->addLayout(fila);
    observaciones_ = new CampoDeTexto(QStringLiteral("Observaciones (opcional)"), 3);
    observaciones_->setObjectName(QStringLiteral("observaciones"));
    observaciones_->area()->setPlaceholderText(QStringLiteral("Forma de pago, plazo de entrega, garantía..."));
    if (presupuesto_ && presupuesto_->observaciones) observaciones_->setText(*presupuesto_->observaciones);
    v->addWidget(observaciones_);
    return opciones;
}

// Makes the amount labels empty; mostrarTotales writes them and decides whether the subtotal and
// discount rows are seen. The rows are kept as members for that purpose.
QWidget *PresupuestoFormScreen::construirTotales() {
    auto *totales = new QWidget;
    auto *v = new QVBoxLayout(totales);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    const QString gris = QStringLiteral("color: %1;").arg(palette::muted.name());
    subtotalMonto_ = new PlainLabel;
    subtotalMonto_->setObjectName(QStringLiteral("subtotal"));
    filaSubtotal_ = filaDeTotal(new PlainLabel(QStringLiteral("Subtotal")), subtotalMonto_);
    // findChild gives the first label of the row, which is the caption because filaDeTotal adds it
    // before the amount. Swapping the two there would turn the amount grey instead.
    filaSubtotal_->findChild<QLabel *>()->setStyleSheet(gris);
    descuentoEtiqueta_ = new PlainLabel;
    descuentoEtiqueta_->setObjectName(QStringLiteral("etiquetaDescuento"));
    descuentoEtiqueta_->setStyleSheet(gris);
    descuentoMonto_ = new PlainLabel;
    descuentoMonto_->setObjectName(QStringLiteral("descuentoMonto"));
    filaDescuento_ = filaDeTotal(descuentoEtiqueta_, descuentoMonto_);
    auto *totalEtiqueta = new PlainLabel(QStringLiteral("Total"));
    totalEtiqueta->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    totalMonto_ = new PlainLabel;
    totalMonto_->setObjectName(QStringLiteral("total"));
    totalMonto_->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700; color: %1;").arg(kNaranja.name()));
    v->addWidget(filaSubtotal_);
    v->addWidget(filaDescuento_);
    v->addWidget(filaDeTotal(totalEtiqueta, totalMonto_));
    v->addSpacing(16);
    guardar_ = new PrimaryButton(presupuesto_ ? QStringLiteral("Guardar cambios") : QStringLiteral("Guardar presupuesto"),
                                 [this] { guardar(); });
    guardar_->setObjectName(QStringLiteral("guardar"));
    guardar_->setFixedHeight(56);
    QFont letra = guardar_->font();
    letra.setPixelSize(17);
    guardar_->setFont(letra);
    v->addWidget(guardar_);
    return totales;
}

// Rearranges the same controls for a wide or narrow page and returns at once when nothing changes.
// Adding a control to a layout also moves it under that layout's widget, so the customer field,
// options and totals pass from panel_ to cuerpo_ and back with their text and selection intact.
void PresupuestoFormScreen::colocar(bool ancho) {
    if (colocado_ && ancho == ancho_) return;
    colocado_ = true;
    ancho_ = ancho;
    // Only the layouts go: the controls keep their state and are placed again.
    delete cuerpo_->layout();
    // A widget holds one layout at a time, so the old one must go before the new one is created on
    // it. In the narrow arrangement panel_ has none, and deleting null does nothing.
    delete panel_->layout();
    if (ancho) {
        auto *h = new QHBoxLayout(cuerpo_);
        h->setContentsMargins(16, 16, 16, 16);
        h->setSpacing(24);
        auto *izquierda = new QVBoxLayout;
        izquierda->setSpacing(12);
        izquierda->addWidget(buscador_);
        izquierda->addWidget(lineasArea_, 1);
        // The stretch of 3 lets the search and the lines take the width left over by the right
        // column, which is fixed at 380.
        h->addLayout(izquierda, 3);
        auto *v = new QVBoxLayout(panel_);
        v->setContentsMargins(0, 0, 8, 0);
        v->setSpacing(16);
        v->addWidget(clienteField_);
        v->addWidget(opciones_);
        v->addWidget(divisorDelFormulario());
        v->addWidget(totales_);
        v->addStretch(1);
        h->addWidget(derecha_);
        derecha_->show();
        plegable_->hide();
        // The narrow arrangement may have hidden the options explicitly, and being placed again
        // does not undo that.
        opciones_->show();
    } else {
        auto *v = new QVBoxLayout(cuerpo_);
        v->setContentsMargins(16, 16, 16, 16);
        v->setSpacing(0);
        v->addWidget(clienteField_);
        v->addSpacing(12);
        v->addWidget(buscador_);
        v->addSpacing(8);
        v->addWidget(lineasArea_, 1);
        v->addWidget(plegable_);
        v->addWidget(opciones_);
        v->addSpacing(12);
        v->addWidget(totales_);
        // Still a child of cuerpo_ though no layout holds it now, so without this it would stay
        // painted at its old position over the single column.
        derecha_->hide();
        plegable_->show();
        // Folds or unfolds according to the button, so a section opened earlier is open again
        // after a spell in the wide arrangement.
        opciones_->setVisible(plegable_->isChecked());
    }
    mostrarTotales();
}

// Runs at each change of size, but colocar does work just when the threshold is crossed: 890 to
// 910 rearranges the page, 910 to 1200 does not.
void PresupuestoFormScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    colocar(width() >= kAnchoMinimoDeDosColumnas);
}

// None of these results is stored: each call computes from the lines and the discount text as they
// stand. With lines worth 10000 cents and "12,5" typed, the percent is 12.5, the discount 1250 and
// the total 8750.
qint64 PresupuestoFormScreen::subtotal() const { return presupuesto_form_screen::subtotal(lineas_); }
double PresupuestoFormScreen::porcentaje() const { return presupuesto_form_screen::porcentaje(descuento_->text()); }
qint64 PresupuestoFormScreen::montoDescuento() const {
    return presupuesto_form_screen::montoDescuento(subtotal(), porcentaje());
}
qint64 PresupuestoFormScreen::total() const { return subtotal() - montoDescuento(); }

// Also passes the customer on to the field, so a call from elsewhere keeps both in step. Discount
// text that is already there wins, whether typed, taken from the edited quote or left by a
// customer chosen before.
void PresupuestoFormScreen::cambiarCliente(std::optional<ClienteModel> cliente) {
    cliente_ = std::move(cliente);
    clienteField_->setCliente(cliente_);
    if (cliente_ && cliente_->porcentajeDescuento > 0 && descuento_->text().isEmpty())
        descuento_->setText(QString::number(cliente_->porcentajeDescuento));
}

// An article that already has a line opens that line instead of getting a second one. The ids are
// compared, so lines without article, whose id is empty, do not match a real article.
void PresupuestoFormScreen::agregarArticulo(const ArticuloModel &articulo) {
    for (size_t i = 0; i < lineas_.size(); ++i)
        if (lineas_[i].articuloId == articulo.id) {
            abrirLinea(int(i));
            return;
        }
    // List price and quote price start equal, so the line does not count as specially priced until
    // the dialog gives back another price. The quantity starts at 1.
    const Linea linea{articulo.id, articulo.descripcion, articulo.precioVigente, articulo.precioVigente, 1};
    // The dialog answers later, when this page may be gone; the QPointer is null by then and the
    // answer is dropped. An answer without a line leaves the form as it was.
    QPointer<PresupuestoFormScreen> alive(this);
    LineaPresupuestoDialog::abrir(this, linea, true, [alive](std::optional<Linea> lista) {
        if (!alive || !lista) return;
        alive->lineas_.push_back(*lista);
        alive->mostrarLineas();
        alive->mostrarTotales();
        // The line just added, in sight: the last row.
        for (int i = alive->filas_->count() - 1; i >= 0; --i)
            if (QWidget *w = alive->filas_->itemAt(i)->widget(); w && w->objectName() == QLatin1String("linea")) {
                // Two lines make the layout row, divider, row, stretch. Going back from index 3,
                // the stretch has no widget and is passed over, and index 2 is the row wanted.
                cuerpo_desplazable::mostrar(w);
                break;
            }
    });
}

// Lines without article are read-only, so they are turned away here along with indices out of
// range.
void PresupuestoFormScreen::abrirLinea(int indice) {
    if (indice < 0 || indice >= int(lineas_.size()) || !lineas_[indice].conArticulo()) return;
    QPointer<PresupuestoFormScreen> alive(this);
    // The callback keeps a copy of the id and not the index or a reference, as either could point
    // at another line by the time it runs. If the line was removed meanwhile, nothing matches and
    // it is not brought back.
    const QString articuloId = lineas_[indice].articuloId;
    LineaPresupuestoDialog::abrir(this, lineas_[indice], false, [alive, articuloId](std::optional<Linea> lista) {
        if (!alive || !lista) return;
        // Found again by its article: the list may have changed while the dialog was open.
        for (Linea &l : alive->lineas_)
            if (l.articuloId == articuloId) l = *lista;
        alive->mostrarLineas();
        alive->mostrarTotales();
    });
}

// The rows are rebuilt, not just the one taken out, because their buttons hold positions: after
// removing index 0 of three lines, the old second row would still ask for index 1, now the third
// line.
void PresupuestoFormScreen::quitarLinea(int indice) {
    if (indice < 0 || indice >= int(lineas_.size())) return;
    lineas_.erase(lineas_.begin() + indice);
    mostrarLineas();
    mostrarTotales();
}

// Redraws the whole list from lineas_. Call it after any change to the lines, together with
// mostrarTotales, since nothing watches the vector.
void PresupuestoFormScreen::mostrarLineas() {
    vaciarLayout(filas_);
    if (lineas_.empty()) {
        auto *vacio = new PlainLabel(QStringLiteral("Todavía no agregaste artículos"));
        vacio->setObjectName(QStringLiteral("sinLineas"));
        vacio->setAlignment(Qt::AlignCenter);
        vacio->setStyleSheet(QStringLiteral("color: %1; padding: 24px;").arg(palette::muted.name()));
        filas_->addWidget(vacio);
        filas_->addStretch(1);
        return;
    }
    for (size_t i = 0; i < lineas_.size(); ++i) {
        const Linea &l = lineas_[i];
        if (i > 0) filas_->addWidget(divisorDelFormulario());
        auto *derecha = new QWidget;
        auto *h = new QHBoxLayout(derecha);
        h->setContentsMargins(0, 0, 0, 0);
        qint64 importe = 0;
        // An amount too large for 64 bits is shown as the largest value, the same limit subtotal
        // uses. For ordinary lines it is the plain product: 150050 cents by 3 is 450150.
        if (__builtin_mul_overflow(l.precio, l.cantidad, &importe)) importe = std::numeric_limits<qint64>::max();
        auto *monto = new PlainLabel(pesosDelFormulario(importe));
        monto->setObjectName(QStringLiteral("monto"));
        monto->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
        h->addWidget(monto);
        auto *quitar = new IconButton(QStringLiteral("close"), palette::muted, QStringLiteral("Quitar"));
        quitar->setObjectName(QStringLiteral("quitar"));
        // The position captured here is valid until the next rebuild, which replaces this button
        // as well.
        connect(quitar, &QAbstractButton::clicked, this, [this, i] { quitarLinea(int(i)); });
        h->addWidget(quitar);
        QString detalle = QString::number(l.cantidad) + QStringLiteral(" x ") + pesosDelFormulario(l.precio);
        if (!l.conArticulo()) detalle += QStringLiteral(" · sin artículo del catálogo");
        auto *fila = new ListTile(nullptr, l.descripcion, detalle, derecha);
        fila->setObjectName(QStringLiteral("linea"));
        // In an edited quote the reference is the stored price (see lineasIniciales), so its lines
        // start unmarked even if the catalogue price has since changed.
        if (l.precioEspecial()) {
            auto *especial = new PlainLabel(QStringLiteral("precio especial"));
            especial->setObjectName(QStringLiteral("precioEspecial"));
            especial->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(kNaranja.name()));
            fila->addLine(especial);
        }
        // A line without article gets no tap action, leaving removal as the one thing that can be
        // done with it.
        if (l.conArticulo()) fila->setOnTap([this, i] { abrirLinea(int(i)); });
        filas_->addWidget(fila);
    }
    // Takes up the spare height so that few rows stay together at the top instead of spreading
    // out.
    filas_->addStretch(1);
}

// Refreshes the amounts and the folded section's title; run after a change to lines, discount or
// validity.
void PresupuestoFormScreen::mostrarTotales() {
    const qint64 descuento = montoDescuento();
    // Decided by the amount in cents and not by the text: 1% of 40 cents is 0.4, which rounds to
    // 0, and both rows stay hidden.
    filaSubtotal_->setVisible(descuento > 0);
    filaDescuento_->setVisible(descuento > 0);
    subtotalMonto_->setText(pesosDelFormulario(subtotal()));
    descuentoEtiqueta_->setText(QStringLiteral("Descuento ") + descuento_->text() + u'%');
    descuentoMonto_->setText(QStringLiteral("- ") + pesosDelFormulario(descuento));
    totalMonto_->setText(pesosDelFormulario(total()));
    // Carries the chosen validity, so it can be read with the section folded.
    plegable_->setText(QStringLiteral("Validez, descuento y observaciones (") +
                       presupuesto_form_screen::etiquetaDeValidez(dias_) + u')');
}

// Returns early while a save runs or once one has succeeded, so repeated presses send nothing
// more. The one check made on the content is that there is at least one line.
void PresupuestoFormScreen::guardar() {
    if (guardando_ || guardado_) return;
    if (lineas_.empty()) {
        snack_bar::show(this, QStringLiteral("Agregá al menos un artículo"));
        return;
    }
    DatosPresupuesto datos;
    if (cliente_) datos.clienteId = cliente_->id;
    // Without expiry the field is left unset instead of being sent as 0.
    if (dias_ != 0) datos.diasValidez = dias_;
    for (const Linea &l : lineas_) {
        LineaPresupuesto linea{l.articuloId, l.cantidad, std::nullopt, QString()};
        // A new quote sends a price only where it differs from the list; an edited one, always.
        if (presupuesto_ || l.precioEspecial()) linea.precioUnitario = l.precio;
        // A line with an article is identified by its id; one without has nothing but its text, so
        // that goes along.
        if (!l.conArticulo()) linea.descripcion = l.descripcion;
        datos.lineas.push_back(std::move(linea));
    }
    datos.observaciones = observaciones_->text();
    // The percent is sent, not the amount computed from it for the screen.
    datos.descuentoPorcentaje = porcentaje();
    // The coroutine outlives this call, so it takes the data and the id by value. An id means an
    // existing quote is being edited; a new one has none.
    async::detach(enviar(std::move(datos), presupuesto_ ? std::optional<QString>(presupuesto_->id) : std::nullopt));
}

// Sends the quote and then settles the page. A failure is kept in error instead of being handled
// in the catch, so that both outcomes first pass the check that the page still exists and then
// release the button in one place.
async::Task<void> PresupuestoFormScreen::enviar(DatosPresupuesto datos, std::optional<QString> id) {
    auto alive = async::guard(this);
    guardando_ = true;
    guardar_->setBusy(true);
    std::exception_ptr error;
    std::optional<PresupuestoModel> guardado;
    try {
        // Inside the try, so a failure to obtain the repository is reported like a failed request.
        auto repositorio = state::container().read(presupuestos_providers::presupuestosRepositoryProvider);
        auto registro = escrituras_de_presupuestos::guardarPresupuesto(std::move(repositorio), id, std::move(datos));
        guardado = co_await std::move(registro);
    } catch (...) {
        error = std::current_exception();
    }
    // The page may have been destroyed during the wait. From here on its members are used, so this
    // check has to stay ahead of them.
    if (!alive) co_return;
    // Lifted on failure too: the form keeps its content and can be sent again.
    guardando_ = false;
    guardar_->setBusy(false);
    if (error) {
        snack_bar::show(this, QStringLiteral("No se pudo guardar: ") + ValidationErrors::messageOf(error));
        co_return;
    }
    // Set before closing, so a press that arrives while the page is on its way out is ignored by
    // guardar.
    guardado_ = true;
    guardar_->setEnabled(false);
    // With no error the await has returned a quote, so guardado holds a value here.
    cierre_de_formulario::cerrar(this, QStringLiteral("Presupuesto guardado"), QVariant(guardado->id));
}
