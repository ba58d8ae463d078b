/*
 * Stacks a spinner, a message and the rows in one column and keeps one of them showing at a time.
 * mostrar() picks which from the async state, and the getters read the answer back from the
 * widgets' visibility, so no separate state has to be kept in step.
 */
#include "screens/articulos/movimientos_historial.h"

#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/plain_label.h"
#include "screens/articulos/movimiento_stock_item.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MovimientosHistorial::MovimientosHistorial(QWidget *parent) : QWidget(parent) {
    spinner_ = new QWidget;
    spinner_->setObjectName(QStringLiteral("cargandoMovimientos"));
    auto *centro = new QHBoxLayout(spinner_);
    centro->setContentsMargins(16, 16, 16, 16);
    centro->addWidget(new BusySpinner(palette::primary, 28, 3), 0, Qt::AlignCenter);

    mensaje_ = new PlainLabel;
    mensaje_->setObjectName(QStringLiteral("mensajeMovimientos"));
    mensaje_->setWordWrap(true);
    mensaje_->setContentsMargins(0, 8, 0, 8);
    mensaje_->hide();

    filas_ = new FilasPorClave(FilasPorClave::Construccion::aDemanda);
    filas_->setObjectName(QStringLiteral("movimientos"));
    filas_->hide();

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(spinner_);
    v->addWidget(mensaje_);
    v->addWidget(filas_);
}

void MovimientosHistorial::mostrar(const state::AsyncValue<std::vector<MovimientoStockModel>> &estado) {
    // Shows the given widget and hides the other two, so no branch can leave two faces up
    // together.
    const auto cara = [this](QWidget *visible) {
        for (QWidget *w : {spinner_, static_cast<QWidget *>(mensaje_), static_cast<QWidget *>(filas_)})
            w->setVisible(w == visible);
    };
    // Only a first load gets the spinner. A reload that still carries a value falls through to the
    // rows, which stay on screen.
    if (estado.isLoading() && !estado.hasValue() && !estado.hasError()) {
        cara(spinner_);
        return;
    }
    if (estado.isError()) {
        mensaje_->setText(QStringLiteral("Error al cargar movimientos: ") + estado.errorText());
        cara(mensaje_);
        return;
    }
    if (!estado.hasValue()) return; // reloading after a failure: the message stays
    const auto &movimientos = estado.value();
    // Runs before the test for emptiness, so an empty answer also reaches filas_ and rows of an
    // earlier one are not kept for later.
    filas_->mostrar(
        movimientos, [](const MovimientoStockModel &m) { return m.id; },
        [](const MovimientoStockModel &m) { return new MovimientoStockItem(m); });
    if (movimientos.empty()) {
        mensaje_->setText(QStringLiteral("Todavía no hay movimientos."));
        cara(mensaje_);
        return;
    }
    cara(filas_);
}

// Asks about visibility relative to this widget, so the answer holds even while the page around it
// is not on screen.
bool MovimientosHistorial::cargando() const { return spinner_->isVisibleTo(this); }

QString MovimientosHistorial::mensaje() const { return mensaje_->isVisibleTo(this) ? mensaje_->text() : QString(); }

std::vector<QWidget *> MovimientosHistorial::filas() const {
    return filas_->isVisibleTo(this) ? filas_->filas() : std::vector<QWidget *>();
}
