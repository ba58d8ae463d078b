#include "core/widgets/pagina_con_estados.h"

#include "core/async/tasks.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/plain_label.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

PaginaConEstados::PaginaConEstados(Opciones opciones, QWidget *parent)
    : QWidget(parent), opciones_(std::move(opciones)) {
    caras_ = new QStackedWidget(this);

    spinner_ = new QWidget;
    spinner_->setObjectName(QStringLiteral("cargando"));
    auto *centro = new QGridLayout(spinner_);
    centro->addWidget(new BusySpinner(palette::primary, 36, 4), 0, 0, Qt::AlignCenter);
    caras_->addWidget(spinner_);

    caraMensaje_ = new QWidget;
    auto *mensajeColumna = new QVBoxLayout(caraMensaje_);
    mensajeColumna->setContentsMargins(24, 24, 24, 24);
    mensajeColumna->setSpacing(12);
    mensajeColumna->addStretch(1);
    mensaje_ = new PlainLabel;
    mensaje_->setObjectName(QStringLiteral("mensaje"));
    mensaje_->setAlignment(Qt::AlignCenter);
    mensaje_->setWordWrap(true);
    mensaje_->setStyleSheet(QStringLiteral("font-size: 14px; color: #1B1C22;"));
    mensajeColumna->addWidget(mensaje_);
    reintentar_ = new QPushButton(QStringLiteral("Reintentar"));
    reintentar_->setObjectName(QStringLiteral("reintentar"));
    reintentar_->setProperty("variant", QStringLiteral("text"));
    reintentar_->setCursor(Qt::PointingHandCursor);
    reintentar_->hide();
    connect(reintentar_, &QPushButton::clicked, this, [this] {
        if (opciones_.reintentar) opciones_.reintentar();
    });
    mensajeColumna->addWidget(reintentar_, 0, Qt::AlignHCenter);
    mensajeColumna->addStretch(1);
    caras_->addWidget(caraMensaje_);

    datos_ = new QScrollArea;
    datos_->setObjectName(QStringLiteral("datos"));
    datos_->setWidgetResizable(true);
    datos_->setFrameShape(QFrame::NoFrame);
    datos_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The data sit in a column centred in the width, at most anchoMaximo wide.
    auto *fondo = new QWidget;
    auto *fila = new QHBoxLayout(fondo);
    fila->setContentsMargins(opciones_.margenes);
    fila->setSpacing(0);
    columna_ = new QWidget;
    auto *columna = new QVBoxLayout(columna_);
    columna->setContentsMargins(0, 0, 0, 0);
    lista_ = new FilasPorClave;
    lista_->hide();
    columna->addWidget(lista_);
    if (opciones_.anchoMaximo > 0) {
        columna_->setMaximumWidth(opciones_.anchoMaximo);
        fila->addStretch(1);
        fila->addWidget(columna_, 100);
        fila->addStretch(1);
    } else {
        fila->addWidget(columna_);
    }
    datos_->setWidget(fondo);
    caras_->addWidget(datos_);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(caras_);
    mostrarCargando();
}

void PaginaConEstados::mostrarCargando() { caras_->setCurrentWidget(spinner_); }

void PaginaConEstados::mostrarError(std::exception_ptr error) {
    mensaje_->setText(opciones_.error ? opciones_.error(error) : QStringLiteral("Error: ") + async::describe(error));
    reintentar_->setVisible(bool(opciones_.reintentar));
    caras_->setCurrentWidget(caraMensaje_);
}

void PaginaConEstados::mostrarMensaje(const QString &texto) {
    mensaje_->setText(texto);
    reintentar_->hide();
    caras_->setCurrentWidget(caraMensaje_);
}

void PaginaConEstados::mostrarContenido(QWidget *contenido) {
    if (contenido != contenido_) {
        if (contenido_) {
            // The old content may be inside a call of its own (a click): it goes later.
            contenido_->hide();
            contenido_->deleteLater();
        }
        contenido_ = contenido;
        lista_->vaciar();
        columna_->layout()->addWidget(contenido_);
    }
    mostrarDatos(contenido_);
}

void PaginaConEstados::mostrarDatos(QWidget *cuerpo) {
    lista_->setVisible(cuerpo == lista_);
    if (cuerpo == lista_ && contenido_) {
        contenido_->hide();
        contenido_->deleteLater();
        contenido_ = nullptr;
    }
    cuerpo->show();
    caras_->setCurrentWidget(datos_);
}

bool PaginaConEstados::cargando() const { return caras_->currentWidget() == spinner_; }

QString PaginaConEstados::mensaje() const {
    return caras_->currentWidget() == caraMensaje_ ? mensaje_->text() : QString();
}

std::vector<QWidget *> PaginaConEstados::filas() const {
    return caras_->currentWidget() == datos_ && lista_->isVisibleTo(datos_) ? lista_->filas()
                                                                             : std::vector<QWidget *>();
}
