/*
 * Builds the form that returns units of a sale and drives its submission. A tap on a row's button
 * goes through cambiar, which changes that line's chosen count and renders again. render subtracts
 * what earlier notes returned, caps the choices and refills disponibles_, the limits cambiar
 * checks next; lineas_ and disponibles_ share one index, so a render must come before the first
 * change. guardar validates the form and gives escritura_ two callbacks: one makes the request,
 * the other starts generar, which waits for it and then either frees the form or closes it.
 */
#include "screens/ventas/nota_credito_form_screen.h"

#include "controllers/escrituras_de_ventas.h"
#include "controllers/notas_credito_controller.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/simple_page.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "core/network/resultado_incierto.h"
#include "models/nota_credito_model.h"
#include "providers/notas_credito_providers.h"
#include "providers/ventas_providers.h"

#include <QFrame>
#include <QPointer>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>

// One sale line: its description, what was sold (and what is left when units went back
// before), and the units to return with their minus and plus buttons.
class NotaCreditoLineaFila : public QWidget {
public:
    // The row holds no count of its own. Its buttons only report -1 or +1 through `cambiar`, and
    // its labels stay empty until mostrar is called, so the form's lineas_ remains the single
    // source of the chosen units.
    NotaCreditoLineaFila(const QString &descripcion, std::function<void(qint64)> cambiar) {
        setObjectName(QStringLiteral("linea"));
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto *titulo = new PlainLabel(descripcion);
        titulo->setObjectName(QStringLiteral("titulo"));
        titulo->setWordWrap(true);
        titulo->setStyleSheet(QStringLiteral("font-size: 16px;"));
        textos->addWidget(titulo);
        subtitulo_ = new PlainLabel;
        subtitulo_->setObjectName(QStringLiteral("subtitulo"));
        subtitulo_->setProperty("role", QStringLiteral("muted"));
        textos->addWidget(subtitulo_);

        menos_ = new IconButton(QStringLiteral("remove_circle_outline"), palette::primary, QStringLiteral("Uno menos"));
        menos_->setObjectName(QStringLiteral("menos"));
        // The callback is captured by copy because the click comes long after the constructor's
        // argument is gone.
        connect(menos_, &QAbstractButton::clicked, this, [cambiar] { cambiar(-1); });
        cantidad_ = new PlainLabel;
        cantidad_->setObjectName(QStringLiteral("cantidad"));
        cantidad_->setAlignment(Qt::AlignCenter);
        cantidad_->setMinimumWidth(32);
        cantidad_->setStyleSheet(QStringLiteral("font-size: 16px;"));
        mas_ = new IconButton(QStringLiteral("add_circle_outline"), palette::primary, QStringLiteral("Uno más"));
        mas_->setObjectName(QStringLiteral("mas"));
        connect(mas_, &QAbstractButton::clicked, this, [cambiar] { cambiar(+1); });

        auto *fila = new QHBoxLayout(this);
        fila->setContentsMargins(16, 8, 8, 8);
        fila->addLayout(textos, 1);
        fila->addWidget(menos_);
        fila->addWidget(cantidad_);
        fila->addWidget(mas_);
    }

    // Sets texts and button limits from the three counts. With 5 sold, 2 returned and 3 chosen it
    // shows "Vendidos: 5 · Disponibles: 3", enables minus and disables plus, since 3 is not below
    // 3. With nothing returned the available part is left out, as it would repeat the sold count.
    void mostrar(qint64 vendidas, qint64 devueltas, qint64 elegida) {
        const qint64 disponibles = vendidas - devueltas;
        subtitulo_->setText(devueltas == 0 ? QStringLiteral("Vendidos: %1").arg(vendidas)
                                           : QStringLiteral("Vendidos: %1 · Disponibles: %2").arg(vendidas).arg(disponibles));
        cantidad_->setText(QString::number(elegida));
        menos_->setEnabled(elegida >= 1);
        mas_->setEnabled(elegida < disponibles);
    }

private:
    PlainLabel *subtitulo_;
    PlainLabel *cantidad_;
    IconButton *menos_;
    IconButton *mas_;
};

// Builds the whole page before the consumer, because render writes to the rows and to generar_.
// The parameter is moved into venta_, so the body reads only the member.
NotaCreditoFormScreen::NotaCreditoFormScreen(VentaModel venta, QWidget *parent)
    : QWidget(parent), venta_(std::move(venta)) {
    auto *cuerpo = new QWidget;
    auto *columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(16, 16, 16, 16);
    columna->setSpacing(0);
    auto *indicacion = new PlainLabel(QStringLiteral("Elegí cuánto devolver de cada artículo:"));
    indicacion->setStyleSheet(QStringLiteral("font-size: 15px;"));
    columna->addWidget(indicacion);
    columna->addSpacing(12);

    auto *lista = new QWidget;
    auto *filas = new QVBoxLayout(lista);
    filas->setContentsMargins(0, 0, 0, 0);
    filas->setSpacing(0);
    // value_or returns a vector that lives for the whole loop, so `item` stays valid in the body.
    // A sale without items gives a form with no rows, and guardar then stops at its check for an
    // empty selection.
    for (const VentaItemModel &item : venta_.items.value_or(std::vector<VentaItemModel>())) {
        // Taken before the push_back below, so the first row gets 0. The row's callback keeps this
        // index and not a reference to the Linea, because a growing vector moves its elements.
        const size_t indice = lineas_.size();
        if (indice > 0) {
            auto *regla = new QFrame;
            regla->setFrameShape(QFrame::HLine);
            filas->addWidget(regla);
        }
        auto *fila = new NotaCreditoLineaFila(item.descripcion, [this, indice](qint64 delta) { cambiar(indice, delta); });
        filas->addWidget(fila);
        lineas_.push_back({item, 0, fila});
    }
    // Keeps the rows together at the top when the scroll area is taller than they are.
    filas->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(lista);
    // Room for the first two lines, also when the window is short (the page scrolls then).
    int dosFilas = 0;
    // Adds up heights until two rows named "linea" were seen. For two or more lines that is row,
    // rule, row; the rule adds its height but does not advance `vistas`. The stretch at the end
    // has no widget and is skipped, so a single line reserves just its own height.
    for (int i = 0, vistas = 0; i < filas->count() && vistas < 2; ++i)
        if (QWidget *w = filas->itemAt(i)->widget()) {
            // Style sheet fonts take effect on polishing, which normally waits for the first show;
            // measured earlier, the size hint could come from the default font.
            w->ensurePolished();
            dosFilas += w->sizeHint().height();
            if (w->objectName() == QLatin1String("linea")) ++vistas;
        }
    scroll->setMinimumHeight(dosFilas);
    columna->addWidget(scroll, 1);

    motivo_ = new AppTextField({.label = QStringLiteral("Motivo de la devolución")});
    motivo_->setObjectName(QStringLiteral("motivo"));
    columna->addWidget(motivo_);
    columna->addSpacing(16);
    generar_ = new PrimaryButton(QStringLiteral("Generar nota de crédito"), [this] { guardar(); });
    generar_->setObjectName(QStringLiteral("generar"));
    generar_->setFixedHeight(56);
    columna->addWidget(generar_);

    const QString numero = venta_.numero ? QString::number(*venta_.numero) : QStringLiteral("-");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SimplePage(QStringLiteral("Nota de crédito — venta #") + numero, cuerpo, SimplePage::Body::scrolling));

    consumer_ = new state::Consumer(this, [this] { render(); });
    // This first render fills disponibles_, which cambiar indexes with at(), and gives the rows
    // their first texts.
    consumer_->renderNow();
}

// Lines with nothing chosen are included as 0, so positions match the sale: three lines with 2
// units of the second give 0, 2, 0.
std::vector<qint64> NotaCreditoFormScreen::cantidadesADevolver() const {
    std::vector<qint64> out;
    for (const Linea &l : lineas_) out.push_back(l.elegida);
    return out;
}

// Can run any number of times: limits are rebuilt from the sale and its notes on each run, and a
// choice changes only when it exceeds its new limit.
void NotaCreditoFormScreen::render() {
    const auto notas = consumer_->watch(notas_credito_controller::notasCreditoPorVentaProvider(venta_.id));
    // Units of each line already returned by earlier notes; none counts while they load or fail.
    std::map<QString, qint64> devueltas;
    if (notas.isData())
        for (const NotaCreditoModel &nota : notas.value())
            for (const NotaCreditoItemModel &item : nota.items.value_or(std::vector<NotaCreditoItemModel>()))
                devueltas[item.ventaItemId] += item.cantidad;
    disponibles_.clear();
    for (Linea &l : lineas_) {
        const qint64 devuelta = devueltas.count(l.item.id) ? devueltas[l.item.id] : 0;
        // With 5 sold and 3 returned, 2 remain. The floor of 0 matters because the next step takes
        // a minimum with this value, and a negative limit would make the chosen count negative.
        const qint64 disponibles = std::max<qint64>(0, l.item.cantidad - devuelta);
        // Notes read after a choice was made may leave fewer units than were chosen.
        l.elegida = std::min(l.elegida, disponibles);
        disponibles_.push_back(disponibles);
        l.fila->mostrar(l.item.cantidad, devuelta, l.elegida);
    }
    // Applied on every render, so a render caused by new notes during a request leaves the button
    // busy.
    generar_->setBusy(ocupada_);
}

// Takes a step only if the result stays between 0 and the limit of the last render: at 3 chosen of
// 3, +1 gives 4 and is ignored. The render afterwards updates the count and both buttons.
void NotaCreditoFormScreen::cambiar(size_t indice, qint64 delta) {
    Linea &l = lineas_.at(indice);
    const qint64 nueva = l.elegida + delta;
    if (nueva < 0 || nueva > disponibles_.at(indice)) return;
    l.elegida = nueva;
    consumer_->renderNow();
}

// Checks the quantities first and the reason second, telling only the first problem found; nothing
// is sent until both pass.
void NotaCreditoFormScreen::guardar() {
    if (ocupada_) return;
    std::vector<NotaCreditoItemDraft> items;
    for (const Linea &l : lineas_)
        if (l.elegida > 0) items.push_back({l.item.id, l.elegida});
    if (items.empty()) {
        snack_bar::show(this, QStringLiteral("Indicá al menos una cantidad a devolver"));
        return;
    }
    const QString motivo = motivo_->text().trimmed();
    if (motivo.isEmpty()) {
        snack_bar::show(this, QStringLiteral("Contá el motivo de la devolución"));
        return;
    }
    const QString ventaId = venta_.id;
    const QString descripcion = QStringLiteral("Nota de crédito de la venta ") +
                                (venta_.numero ? QString::number(*venta_.numero) : venta_.id);
    // Becomes null when the screen is destroyed, which lets the later callback notice that there
    // is no form left to update.
    QPointer<NotaCreditoFormScreen> self(this);
    escritura_.guardar(
        this, *consumer_, mapa_de_escrituras::Escritura::notaDeCreditoEmitida, ventaId, descripcion, std::nullopt,
        [self, ventaId, items, motivo](IntencionDeEscritura intencion) -> async::Task<void> {
            auto repositorio = self->consumer_->read(notas_credito_providers::notasCreditoRepositoryProvider);
            // sinValor drops the created note, since generar only needs to know whether the
            // request succeeded or threw.
            return async::sinValor(escrituras_de_ventas::emitirNotaDeCredito(std::move(repositorio), std::move(intencion),
                                                                             ventaId, items, motivo));
        },
        [self](async::Task<void> envio, bool propio) {
            // ocupada_ is checked again because this callback may run after guardar returned, when
            // another submission could already hold the form.
            if (self && !self->ocupada_) async::detach(self->generar(std::move(envio), propio));
        });
}

// Waits for the request and settles the form. Only the success of its own note closes it; a
// failure, or the success of a note kept from before, shows a message and frees the form with the
// choices and the reason still in place.
async::Task<void> NotaCreditoFormScreen::generar(async::Task<void> envio, bool propio) {
    auto alive = async::guard(this);
    // Set before the wait, so a click in the meantime returns at the top of guardar.
    ocupada_ = true;
    consumer_->renderNow();
    std::exception_ptr error;
    try {
        co_await std::move(envio);
    } catch (...) {
        // Kept for later so that the check for a destroyed screen comes before either outcome
        // touches a member.
        error = std::current_exception();
    }
    if (!alive) co_return;
    if (error || !propio) {
        // Only a failure of this form's own note is reported to escritura_; a kept note's failure
        // is just shown.
        if (propio) escritura_.fallo(error);
        snack_bar::show(this, !error ? QStringLiteral("Se registró la nota de crédito anterior. Esta todavía no se generó.")
                                     : resultado_incierto::textoDeFalla(error, QStringLiteral("No se pudo generar: ") +
                                                                                   ValidationErrors::messageOf(error)));
        ocupada_ = false;
        consumer_->renderNow();
        co_return;
    }
    // Generated: the form stays busy, so nothing more is sent from it, and leaves.
    snack_bar::show(this, QStringLiteral("Nota de crédito generada"));
    cierre_de_formulario::cerrar(this, QString());
}
