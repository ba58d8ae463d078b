/*
 * Keeps three pages in one stack, a spinner, a message and a scroll area, and switches between
 * them. The page on top is the state itself: the query methods compare it with the known pages and
 * keep no separate flag. Rows are built outside and handed to mostrarFilas(), which wraps them in
 * a fresh container owned by the scroll area.
 */
#include "core/widgets/lista_con_estados.h"

#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

ListaConEstados::ListaConEstados(QWidget *parent) : QWidget(parent) {
    estados_ = new QStackedWidget(this);

    spinner_ = new QWidget;
    spinner_->setObjectName(QStringLiteral("cargando"));
    auto *centro = new QGridLayout(spinner_);
    centro->addWidget(new BusySpinner(palette::primary, 36, 4), 0, 0, Qt::AlignCenter);
    estados_->addWidget(spinner_);

    mensaje_ = new QLabel;
    mensaje_->setObjectName(QStringLiteral("mensaje"));
    mensaje_->setTextFormat(Qt::PlainText);
    mensaje_->setAlignment(Qt::AlignCenter);
    mensaje_->setWordWrap(true);
    mensaje_->setContentsMargins(24, 24, 24, 24);
    mensaje_->setStyleSheet(QStringLiteral("font-size: 14px; color: #1B1C22;"));
    estados_->addWidget(mensaje_);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("filas"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    estados_->addWidget(scroll_);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(estados_);
    mostrarCargando();
}

void ListaConEstados::mostrarCargando() { estados_->setCurrentWidget(spinner_); }

void ListaConEstados::mostrarMensaje(const QString &texto) {
    mensaje_->setText(texto);
    estados_->setCurrentWidget(mensaje_);
}

// The layout gives the rows to the new container, so they are destroyed with it. Callers pass new
// widgets each time, not rows from an earlier call.
void ListaConEstados::mostrarFilas(const std::vector<QWidget *> &filas) {
    auto *contenido = new QWidget;
    auto *column = new QVBoxLayout(contenido);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (size_t i = 0; i < filas.size(); ++i) {
        // Dividers go between rows, not around them: three rows get two.
        if (i > 0) {
            auto *divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            column->addWidget(divider);
        }
        column->addWidget(filas[i]);
    }
    // The stretch takes the spare height, so a few rows stay at the top.
    column->addStretch(1);
    if (contenido_) contenido_->deleteLater();
    // The old container must be taken out first: setWidget() deletes the widget it replaces at
    // once, and one of the old rows may still be handling the click that led here. deleteLater()
    // waits for the event loop.
    scroll_->takeWidget();
    scroll_->setWidget(contenido);
    contenido_ = contenido;
    filas_ = filas;
    estados_->setCurrentWidget(scroll_);
}

bool ListaConEstados::cargando() const { return estados_->currentWidget() == spinner_; }

QString ListaConEstados::mensaje() const {
    return estados_->currentWidget() == mensaje_ ? mensaje_->text() : QString();
}

// The rows stay alive behind the spinner or a message, but they are reported just while their page
// is on top.
std::vector<QWidget *> ListaConEstados::filas() const {
    return estados_->currentWidget() == scroll_ ? filas_ : std::vector<QWidget *>();
}
