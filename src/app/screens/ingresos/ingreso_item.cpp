/*
 * Shows one check-in attempt as a row and, for a refused one, lets staff admit the person by hand.
 * The constructor decides from the record what the row offers: the button, the health labels and
 * the tap that opens the member's page. Admission runs from dejarPasar(), which asks in a dialog,
 * to registrar(), which sends the request, to terminar(), which restores the button. Two flags,
 * one for the open question and one for the running request, keep these steps from overlapping.
 */
#include "screens/ingresos/ingreso_item.h"

#include "controllers/escrituras_del_gimnasio.h"
#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/chip_de_color.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "screens/socios/socio_detail_screen.h"
#include "services/ingresos_repository.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace ingresos_screen {

// Without a name the row shows the final digits, as in "DNI terminado en 123", or "---" when those
// are missing too.
QString tituloDeIngreso(const IngresoModel &ingreso) {
    if (ingreso.nombre) return *ingreso.nombre;
    return QStringLiteral("DNI terminado en ") + ingreso.dniFinal.value_or(QStringLiteral("---"));
}

QString horaDe(const std::optional<QDateTime> &momento) {
    return momento ? momento->toString(QStringLiteral("HH:mm")) : QString();
}

QString fechaDe(const std::optional<QDateTime> &momento) {
    return momento ? momento->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Refusal is tested first, so a refused record gets the red icon even if it is marked manual. An
// approved manual one keeps the green and changes just the shape.
QWidget *iconoDeIngreso(const IngresoModel &ingreso) {
    QString nombre = QStringLiteral("check_circle");
    QColor color = palette::statusGreen;
    if (!ingreso.aprobado) {
        nombre = QStringLiteral("cancel");
        color = palette::statusRed;
    } else if (ingreso.manual) {
        nombre = QStringLiteral("how_to_reg");
    }
    auto *icono = new PlainLabel;
    icono->setObjectName(QStringLiteral("icono"));
    icono->setAccessibleName(nombre);
    icono->setPixmap(material_icons::icon(nombre, color).pixmap(24, 24));
    return icono;
}

} // namespace ingresos_screen

namespace {

ChipDeColor *etiquetaDeIngreso(const QString &texto, const QColor &color) {
    auto *e = new ChipDeColor({.opacidadFondo = 0.15, .radio = 6, .tamanoLetra = 12, .borde = true});
    e->setObjectName(QStringLiteral("etiqueta"));
    e->mostrar(texto, color);
    return e;
}

} // namespace

IngresoItem::IngresoItem(Contenido contenido, std::shared_ptr<IngresosRepository> repository, QWidget *parent)
    : QWidget(parent), contenido_(std::move(contenido)), repository_(std::move(repository)) {
    // Refers to the member, not to the parameter, which has been moved from by now.
    const IngresoModel &i = contenido_.ingreso;
    // Admitting by hand needs a refused attempt, a known member to register it for, and a record
    // from today's list. The later steps rely on the member id tested here.
    if (!i.aprobado && i.clienteId && contenido_.hoy) {
        boton_ = new QPushButton(QStringLiteral("Dejar pasar"));
        boton_->setObjectName(QStringLiteral("dejarPasar"));
        boton_->setProperty("variant", QStringLiteral("text"));
        boton_->setCursor(Qt::PointingHandCursor);
        connect(boton_, &QPushButton::clicked, this, [this] { dejarPasar(); });
    }
    auto *fila = new ListTile(ingresos_screen::iconoDeIngreso(i), ingresos_screen::tituloDeIngreso(i),
                              ingresos_screen::horaDe(i.createdAt) + QStringLiteral(" · ") + i.detalle(), boton_);
    fila->setObjectName(QStringLiteral("fila"));
    // The extra line is added when there is at least one label, so ordinary rows keep their normal
    // height.
    if (i.alertaSalud || i.aptoVencido) {
        auto *etiquetas = new QWidget;
        etiquetas->setObjectName(QStringLiteral("etiquetas"));
        auto *h = new QHBoxLayout(etiquetas);
        h->setContentsMargins(0, 4, 0, 0);
        h->setSpacing(6);
        if (i.alertaSalud) h->addWidget(etiquetaDeIngreso(QStringLiteral("Alerta de salud"), palette::statusAmber));
        if (i.aptoVencido) h->addWidget(etiquetaDeIngreso(QStringLiteral("Apto vencido"), palette::statusRed));
        h->addStretch(1);
        fila->addLine(etiquetas);
    }
    // An attempt with no matching member has no page to open, so its row gets no tap action. The
    // id is copied into the handler, and the navigator is looked up at the moment of the tap.
    if (const auto id = i.clienteId)
        fila->setOnTap([this, socioId = *id] {
            if (Navigator *n = Navigator::of(this)) n->push(new SocioDetailScreen(socioId));
        });
    auto *v = new QHBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(fila);
}

// Ignores presses while the question is open or a request is running, so one row can't stack
// dialogs or register twice.
void IngresoItem::dejarPasar() {
    if (preguntando_ || registrando_ || !contenido_.ingreso.clienteId) return;
    preguntando_ = true;
    auto *dialog = new DejarPasarDialog(contenido_.ingreso.nombre.value_or(QString()), this);
    const QPointer<IngresoItem> self(this);
    const QPointer<DejarPasarDialog> d(dialog);
    FormDialog::abrir(dialog, [self, d](bool aceptado) {
        if (!self) return;
        // Cleared before the answer is examined, so that cancelling lets the user ask again.
        self->preguntando_ = false;
        // The reason is read from the dialog's field, so the dialog must still exist as well as
        // the row.
        if (!aceptado || !d) return;
        const QString motivo = d->motivo();
        // A reason left blank, or made of spaces that motivo() trims away, is sent as no note
        // rather than as empty text.
        self->registrar(motivo.isEmpty() ? std::nullopt : std::optional<QString>(motivo));
    });
}

// Requires a member id, which is dereferenced below without a test; dejarPasar() has checked it.
void IngresoItem::registrar(std::optional<QString> nota) {
    if (registrando_) return;
    registrando_ = true;
    boton_ocupado::poner(boton_, true);
    // The list may discard this row before the request ends; the result is then ignored.
    const QPointer<IngresoItem> self(this);
    async::whenDone(escrituras_del_gimnasio::dejarPasar(repository_, *contenido_.ingreso.clienteId, std::move(nota)),
                    [self](std::exception_ptr error) {
                        if (self) self->terminar(error);
                    });
}

// Restores the button whatever the outcome. Success shows no message here, and a failure is
// reported only if this screen is still the one in front.
void IngresoItem::terminar(std::exception_ptr error) {
    registrando_ = false;
    boton_ocupado::poner(boton_, false);
    if (error && navigation::isCurrent(this)) snack_bar::show(this, QStringLiteral("No se pudo registrar."));
}

DejarPasarDialog::DejarPasarDialog(const QString &nombre, QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("¿Dejar pasar a ") + nombre + QStringLiteral("?"),
                  .confirmar = QStringLiteral("Dejar pasar"),
                  .nombreConfirmar = QStringLiteral("confirmarDejarPasar")},
                 parent) {
    motivo_ = new AppTextField({.label = QStringLiteral("Motivo (opcional)")});
    motivo_->setObjectName(QStringLiteral("motivo"));
    agregar(motivo_);
    auto *explicacion = new PlainLabel(QStringLiteral("Queda registrado con tu nombre. No gasta un ingreso de su servicio."));
    explicacion->setObjectName(QStringLiteral("explicacion"));
    explicacion->setWordWrap(true);
    explicacion->setProperty("role", QStringLiteral("muted"));
    // Caps the explanation at two lines plus 4 px: with a line spacing of 16 that is 36 px.
    explicacion->setMaximumHeight(explicacion->fontMetrics().lineSpacing() * 2 + 4);
    agregar(explicacion);
    // Submitting the text field confirms the dialog, just as its button does.
    connect(motivo_, &AppTextField::submitted, this, [this] { confirmar(); });
    enfocarAlAbrir(motivo_);
}

QString DejarPasarDialog::motivo() const { return motivo_->text().trimmed(); }
