/*
 * Shows the payment methods as a segmented row or as wrapping chips and reports the user's choice
 * through a callback. construir discards the current buttons and makes new ones; it runs at
 * construction, on each setSeleccionado, and when showEvent or the window's resize finds that the
 * other form is due. A click never changes the selection by itself: the owner must answer with
 * setSeleccionado.
 */
#include "screens/ventas/forma_pago_selector.h"

#include "core/widgets/flow_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace forma_pago_selector {

QString etiquetaFormaPago(const QString &codigo) {
    if (codigo == efectivo) return QStringLiteral("Efectivo");
    if (codigo == tarjeta) return QStringLiteral("Tarjeta");
    if (codigo == transferencia) return QStringLiteral("Transferencia");
    if (codigo == mercadoPago) return QStringLiteral("Mercado Pago");
    if (codigo == cuentaCorriente) return QStringLiteral("Cuenta corriente");
    return codigo;
}

} // namespace forma_pago_selector

namespace {
constexpr int anchoVentanaSegmentado = 700;

// The single case is tested first because index 0 would otherwise count as "first" only. Three
// buttons give "first", "middle", "last".
QString edgeOf(qsizetype index, qsizetype count) {
    if (count == 1) return QStringLiteral("both");
    if (index == 0) return QStringLiteral("first");
    if (index == count - 1) return QStringLiteral("last");
    return QStringLiteral("middle");
}
} // namespace

FormaPagoSelector::FormaPagoSelector(QString seleccionado, OnChanged onChanged, QStringList codigos, bool compacto,
                                     QWidget *parent)
    : QWidget(parent), seleccionado_(std::move(seleccionado)), onChanged_(std::move(onChanged)),
      codigos_(std::move(codigos)), compacto_(compacto) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    construir();
}

// Rebuilds the buttons without calling the callback, so an owner can call it from inside that
// callback without a loop.
void FormaPagoSelector::setSeleccionado(const QString &codigo) {
    seleccionado_ = codigo;
    construir();
}

bool FormaPagoSelector::debeMostrarChips() const {
    if (codigos_.size() <= 3) return false;
    if (compacto_) return true;
    // The whole window's width decides, not the space given to the picker.
    const QWidget *w = window();
    // With four or more methods and no compact mode, a window 699 wide gives chips and one 700
    // wide gives segments.
    return w->width() < anchoVentanaSegmentado;
}

// At construction the picker may not be in its final window yet, so the form is checked again here
// and the resize filter follows the picker to its current window.
void FormaPagoSelector::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (window() != window_) {
        if (window_) window_->removeEventFilter(this);
        window_ = window();
        if (window_ != this) window_->installEventFilter(this);
    }
    if (debeMostrarChips() != chips_) construir();
}

// The window already has its new size when this event arrives. Rebuilding only when the form flips
// avoids new buttons at every resize step.
bool FormaPagoSelector::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && event->type() == QEvent::Resize && debeMostrarChips() != chips_) construir();
    return QWidget::eventFilter(watched, event);
}

void FormaPagoSelector::construir() {
    chips_ = debeMostrarChips();
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        // The deletion is deferred because a rebuild can start in the click handler of a button
        // inside this container; deleting it at once would destroy the sender during its own
        // signal.
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    layout()->addWidget(content_);

    if (chips_) {
        auto *flow = new FlowLayout(content_, 8);
        for (const auto &codigo : codigos_) {
            auto *chip = new QPushButton(forma_pago_selector::etiquetaFormaPago(codigo), content_);
            chip->setProperty("role", QStringLiteral("chip"));
            chip->setProperty("codigo", codigo);
            chip->setCheckable(true);
            chip->setChecked(codigo == seleccionado_);
            chip->setCursor(Qt::PointingHandCursor);
            // Every tap reports, the selected chip's too.
            connect(chip, &QPushButton::clicked, this, [this, chip, codigo] {
                // A checkable button toggles itself before this runs, so the mark is put back
                // first. With "efectivo" selected, a tap on "tarjeta" leaves that chip unmarked
                // until the owner passes "tarjeta" to setSeleccionado.
                chip->setChecked(codigo == seleccionado_);
                if (onChanged_) onChanged_(codigo);
            });
            flow->addWidget(chip);
        }
        content_->show();
        return;
    }

    auto *row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (qsizetype i = 0; i < codigos_.size(); ++i) {
        const QString codigo = codigos_[i];
        auto *segment = new QPushButton(forma_pago_selector::etiquetaFormaPago(codigo), content_);
        segment->setProperty("role", QStringLiteral("segment"));
        segment->setProperty("edge", edgeOf(i, codigos_.size()));
        segment->setProperty("codigo", codigo);
        segment->setCheckable(true);
        segment->setChecked(codigo == seleccionado_);
        segment->setCursor(Qt::PointingHandCursor);
        // The selected segment stays selected; choosing it again changes nothing.
        connect(segment, &QPushButton::clicked, this, [this, segment, codigo] {
            segment->setChecked(codigo == seleccionado_);
            if (codigo != seleccionado_ && onChanged_) onChanged_(codigo);
        });
        row->addWidget(segment, 1);
    }
    // A child created under a visible parent starts hidden, so the new container is shown
    // explicitly.
    content_->show();
}
