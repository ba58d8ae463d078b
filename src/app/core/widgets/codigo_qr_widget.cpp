/*
 * Encodes the text once, in the constructor, and paints the stored matrix on every repaint, so the
 * text and the measures are fixed for the widget's life.
 */
#include "core/widgets/codigo_qr_widget.h"

#include "core/documentos/codigo_qr.h"

#include <QPainter>

CodigoQrWidget::CodigoQrWidget(const QString &texto, Medidas medidas, QWidget *parent)
    : QWidget(parent), texto_(texto), medidas_(medidas),
      matriz_(std::make_unique<codigo_qr::Matriz>(codigo_qr::codificar(texto, codigo_qr::Correccion::baja))) {
    setFixedSize(medidas_.lado, medidas_.lado);
    setAccessibleName(QStringLiteral("Código QR"));
}

// Defined here because unique_ptr needs the complete Matriz to delete it, and the header only
// declares it.
CodigoQrWidget::~CodigoQrWidget() = default;

void CodigoQrWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The margin comes off both sides: 220 with a margin of 10 leaves 200.
    const qreal interior = medidas_.lado - 2 * medidas_.margen;
    codigo_qr::pintar(painter, QRectF(medidas_.margen, medidas_.margen, interior, interior), *matriz_,
                      Qt::transparent);
}
