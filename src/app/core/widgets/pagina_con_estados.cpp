/*
 * Shows a page as one of three faces in a stack: spinner, message with an optional retry button,
 * or data. The data face holds a single column shared by a keyed list and a free content widget,
 * and mostrarDatos() makes sure just one of them is in view. Opciones decides at construction
 * whether the page scrolls by itself or is a block inside another page. As in the query methods
 * here, the current face is the state, with no flag beside it.
 */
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

namespace {

// The faces of a block inside a page's column: as tall as the face shown, not as the tallest.
class CarasDeBloque : public QStackedWidget {
public:
    // The size hints below depend on the current face, so the enclosing layout must be told to ask
    // again. Otherwise the block would keep the height of the face before.
    CarasDeBloque() {
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    // Before the first face is added there is no current widget, and an invalid size says there is
    // no preference.
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override {
        return currentWidget() ? currentWidget()->minimumSizeHint() : QSize();
    }
};

} // namespace

PaginaConEstados::PaginaConEstados(Opciones opciones, QWidget *parent)
    : QWidget(parent), opciones_(std::move(opciones)) {
    // A page that does not scroll by itself is a block: it takes its height from its face, has
    // tighter message margins, and gets no scroll area.
    const bool bloque = !opciones_.desplazable;
    caras_ = bloque ? new CarasDeBloque : new QStackedWidget;
    caras_->setParent(this);

    spinner_ = new QWidget;
    spinner_->setObjectName(QStringLiteral("cargando"));
    auto *centro = new QGridLayout(spinner_);
    centro->addWidget(new BusySpinner(palette::primary, 36, 4), 0, 0, Qt::AlignCenter);
    caras_->addWidget(spinner_);

    caraMensaje_ = new QWidget;
    auto *mensajeColumna = new QVBoxLayout(caraMensaje_);
    mensajeColumna->setContentsMargins(bloque ? QMargins(0, 12, 0, 12) : QMargins(24, 24, 24, 24));
    mensajeColumna->setSpacing(12);
    mensajeColumna->addStretch(1);
    mensaje_ = new PlainLabel;
    mensaje_->setObjectName(QStringLiteral("mensaje"));
    // A block's text sits at the start of its column, as the rest of the page.
    mensaje_->setAlignment(bloque ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    mensaje_->setWordWrap(true);
    mensaje_->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(bloque ? palette::muted.name() : QStringLiteral("#1B1C22")));
    mensajeColumna->addWidget(mensaje_);
    reintentar_ = new QPushButton(QStringLiteral("Reintentar"));
    reintentar_->setObjectName(QStringLiteral("reintentar"));
    reintentar_->setProperty("variant", QStringLiteral("text"));
    reintentar_->setCursor(Qt::PointingHandCursor);
    // Hidden until an error comes with a retry function; see mostrarError().
    reintentar_->hide();
    connect(reintentar_, &QPushButton::clicked, this, [this] {
        if (opciones_.reintentar) opciones_.reintentar();
    });
    mensajeColumna->addWidget(reintentar_, 0, Qt::AlignHCenter);
    mensajeColumna->addStretch(1);
    caras_->addWidget(caraMensaje_);

    // The data sit in a column centred in the width, at most anchoMaximo wide.
    auto *fondo = new QWidget;
    auto *fila = new QHBoxLayout(fondo);
    fila->setContentsMargins(opciones_.margenes);
    fila->setSpacing(0);
    columna_ = new QWidget;
    auto *columna = new QVBoxLayout(columna_);
    columna->setContentsMargins(0, 0, 0, 0);
    // Only the rows in sight are made: a long list costs what a screenful does.
    lista_ = new FilasPorClave(FilasPorClave::Construccion::aDemanda);
    lista_->hide();
    columna->addWidget(lista_);
    if (opciones_.anchoMaximo > 0) {
        columna_->setMaximumWidth(opciones_.anchoMaximo);
        fila->addStretch(1);
        // The column outweighs the side stretches 100 to 1, so it takes nearly all the width until
        // it reaches its maximum, and the sides split the rest. With a maximum of 600 in 1000 of
        // room, 200 is left on each side.
        fila->addWidget(columna_, 100);
        fila->addStretch(1);
    } else {
        fila->addWidget(columna_);
    }
    if (bloque) {
        // Both branches leave the data face in datos_, so the code that switches faces need not
        // know whether there is a scroll area.
        datos_ = fondo;
    } else {
        scroll_ = new QScrollArea;
        scroll_->setWidgetResizable(true);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setWidget(fondo);
        datos_ = scroll_;
    }
    datos_->setObjectName(QStringLiteral("datos"));
    caras_->addWidget(datos_);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(caras_);
    mostrarCargando();
}

void PaginaConEstados::mostrarCargando() { caras_->setCurrentWidget(spinner_); }

void PaginaConEstados::mostrarError(std::exception_ptr error) {
    // The page's own function words the error if there is one; otherwise the text is "Error: " and
    // the description of the exception.
    mensaje_->setText(opciones_.error ? opciones_.error(error) : QStringLiteral("Error: ") + async::describe(error));
    // Without a retry function the button would do nothing, so it stays hidden.
    reintentar_->setVisible(bool(opciones_.reintentar));
    caras_->setCurrentWidget(caraMensaje_);
}

void PaginaConEstados::mostrarMensaje(const QString &texto) {
    mensaje_->setText(texto);
    // Errors and plain messages share this face, so a button left by an earlier error has to be
    // hidden.
    reintentar_->hide();
    caras_->setCurrentWidget(caraMensaje_);
}

// Takes ownership of contenido, which must not be null. Passing the widget already in place skips
// the replacement and just brings the data face back, for example after a spinner.
void PaginaConEstados::mostrarContenido(QWidget *contenido) {
    if (contenido != contenido_) {
        if (contenido_) {
            // The old content may be inside a call of its own (a click): it goes later.
            contenido_->hide();
            // Hiding it first takes it out of the layout at once, so old and new content are not
            // seen together until the event loop deletes it.
            contenido_->deleteLater();
        }
        contenido_ = contenido;
        lista_->vaciar();
        columna_->layout()->addWidget(contenido_);
    }
    mostrarDatos(contenido_);
}

// Takes either the list or the content just placed in the column. The list is hidden unless it is
// the one asked for.
void PaginaConEstados::mostrarDatos(QWidget *cuerpo) {
    lista_->setVisible(cuerpo == lista_);
    if (cuerpo == lista_ && contenido_) {
        contenido_->hide();
        contenido_->deleteLater();
        // Showing the list discards the free content for good, so mostrarContenido() needs a new
        // widget after this. Clearing the pointer keeps a later call from touching the deleted
        // one.
        contenido_ = nullptr;
    }
    cuerpo->show();
    caras_->setCurrentWidget(datos_);
}

bool PaginaConEstados::cargando() const { return caras_->currentWidget() == spinner_; }

// The label keeps its last text behind the other faces, so the face is checked before the text is
// given out.
QString PaginaConEstados::mensaje() const {
    return caras_->currentWidget() == caraMensaje_ ? mensaje_->text() : QString();
}

std::vector<QWidget *> PaginaConEstados::filas() const {
    // isVisibleTo() asks whether the list would show if the data face did, so the answer holds
    // even before the window is on screen, when isVisible() would be false. With free content in
    // the column the list is hidden and the result is empty.
    return caras_->currentWidget() == datos_ && lista_->isVisibleTo(datos_) ? lista_->filas()
                                                                             : std::vector<QWidget *>();
}
