/*
 * Builds every face of the pairing view once, one under another in a single column, and lets
 * mostrar() choose the visible one from the state it is given. The view keeps no copy of that
 * state: each call decides everything anew. Only the QR widget is created and deleted along the
 * way, as the pairing token changes.
 */
#include "screens/ventas/vista_emparejamiento.h"

#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/codigo_qr_widget.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

QVBoxLayout *columnaDeEmparejamiento(QWidget *cara) {
    auto *v = new QVBoxLayout(cara);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    return v;
}

PlainLabel *textoDeEmparejamiento(const QString &texto, const QString &nombre) {
    auto *label = new PlainLabel(texto);
    label->setObjectName(nombre);
    label->setWordWrap(true);
    return label;
}

} // namespace

VistaEmparejamiento::VistaEmparejamiento(Textos textos, std::function<void()> alUsarOtroCelular, QWidget *parent)
    : QWidget(parent) {
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    error_ = textoDeEmparejamiento(QString(), QStringLiteral("errorEmparejamiento"));
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(palette::statusRed.name()));
    v->addWidget(error_);

    progreso_ = new QWidget;
    progreso_->setObjectName(QStringLiteral("progresoEmparejamiento"));
    columnaDeEmparejamiento(progreso_)->addWidget(new BusySpinner(palette::primary, 36, 3), 0, Qt::AlignHCenter);
    v->addWidget(progreso_);

    emparejado_ = new QWidget;
    emparejado_->setObjectName(QStringLiteral("celularEmparejado"));
    auto *ve = columnaDeEmparejamiento(emparejado_);
    auto *telefono = new QLabel;
    telefono->setPixmap(material_icons::icon(QStringLiteral("smartphone"), palette::statusGreen).pixmap(48, 48));
    ve->addWidget(telefono, 0, Qt::AlignHCenter);
    auto *aviso = textoDeEmparejamiento(textos.avisoEmparejado, QStringLiteral("avisoEmparejado"));
    aviso->setAlignment(Qt::AlignHCenter);
    ve->addWidget(aviso);
    // Decided once, at construction; mostrar() only shows or hides the whole face, spinner
    // included.
    if (textos.esperaEmparejado) ve->addWidget(new BusySpinner(palette::primary, 24, 2.5), 0, Qt::AlignHCenter);
    auto *otro = new QPushButton(QStringLiteral("Usar otro celular"));
    otro->setObjectName(QStringLiteral("usarOtroCelular"));
    otro->setProperty("variant", QStringLiteral("text"));
    // Inside a QDialog a push button is auto-default, so Enter could press it and drop the kept
    // pairing by accident.
    otro->setAutoDefault(false);
    otro->setCursor(Qt::PointingHandCursor);
    // The lambda holds its own copy of the callback, which therefore outlives the constructor's
    // parameter. With an empty callback a click does nothing.
    connect(otro, &QPushButton::clicked, this, [alUsarOtroCelular] {
        if (alUsarOtroCelular) alUsarOtroCelular();
    });
    ve->addWidget(otro, 0, Qt::AlignHCenter);
    v->addWidget(emparejado_);

    nuevo_ = new QWidget;
    auto *vn = columnaDeEmparejamiento(nuevo_);
    vn->addWidget(textoDeEmparejamiento(QStringLiteral("Escaneá este código con la app en tu celular:"),
                                        QStringLiteral("pasoQr")));
    // Reserves the place between the two texts, so a QR code created later still lands there and
    // not after the note.
    lugarQr_ = new QVBoxLayout;
    lugarQr_->setContentsMargins(0, 0, 0, 0);
    vn->addLayout(lugarQr_);
    auto *nota = textoDeEmparejamiento(textos.notaQr, QStringLiteral("notaQr"));
    nota->setAlignment(Qt::AlignHCenter);
    nota->setProperty("role", QStringLiteral("muted"));
    vn->addWidget(nota);
    v->addWidget(nuevo_);

    // An empty state has neither error nor token, so the view starts on the spinner with the other
    // faces hidden.
    mostrar({});
}

void VistaEmparejamiento::mostrar(const EmparejamientoCelular::Estado &estado) {
    // Exactly one of these four flags is true, because each excludes those before it: a state with
    // an error, a token and `yaEmparejado` shows the error alone.
    const bool conError = estado.error.has_value();
    const bool esperando = !conError && !estado.pairingToken;
    const bool emparejado = !conError && !esperando && estado.yaEmparejado;
    const bool nuevo = !conError && !esperando && !estado.yaEmparejado;

    error_->setText(estado.error.value_or(QString()));
    error_->setVisible(conError);
    progreso_->setVisible(esperando);
    emparejado_->setVisible(emparejado);

    // The token is dereferenced only when `nuevo` holds, which implies that it is present.
    const QString payload = nuevo ? emparejamiento_celular::payloadQr(*estado.pairingToken) : QString();
    // A repeated state with the same payload keeps its widget; a new token or another face
    // discards it. The pointer is cleared because the next step and codigoQr() both read it.
    if (qr_ && (!nuevo || qr_->texto() != payload)) {
        delete qr_;
        qr_ = nullptr;
    }
    // Covers both the first code and the replacement of one just deleted.
    if (nuevo && !qr_) {
        qr_ = new CodigoQrWidget(payload, {.lado = 220, .margen = 10});
        qr_->setObjectName(QStringLiteral("codigoQr"));
        lugarQr_->addWidget(qr_, 0, Qt::AlignHCenter);
    }
    nuevo_->setVisible(nuevo);
}

CodigoQrWidget *VistaEmparejamiento::codigoQr() const { return qr_; }
