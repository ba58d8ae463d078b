#include "screens/ventas/item_cantidad_dialog.h"

#include "core/formato/dinero.h"
#include "core/widgets/app_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ItemCantidadDialog::ItemCantidadDialog(ArticuloModel articulo, std::optional<ItemCantidadDraft> inicial,
                                       QWidget *parent)
    : QDialog(parent), articulo_(std::move(articulo)) {
    setWindowTitle(articulo_.descripcion);
    setModal(true);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(24, 20, 24, 16);
    col->setSpacing(14);

    auto *titulo = new QLabel(articulo_.descripcion, this);
    titulo->setStyleSheet(QStringLiteral("font-size: 22px;"));
    titulo->setWordWrap(true);
    col->addWidget(titulo);
    col->addWidget(new QLabel(QStringLiteral("Precio: ") + dinero::texto(articulo_.precioVigente), this));

    cantidad_ = new AppTextField({.label = QStringLiteral("Cantidad"), .keyboard = AppTextField::Keyboard::Number}, this);
    cantidad_->setText(inicial ? QString::number(inicial->cantidad) : QStringLiteral("1"));
    cantidad_->setMinimumWidth(280);
    col->addWidget(cantidad_);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setProperty("variant", QStringLiteral("text"));
    cancelar->setAutoDefault(false);
    agregar_ = new QPushButton(QStringLiteral("Agregar"), this);
    agregar_->setProperty("variant", QStringLiteral("filled"));
    agregar_->setAutoDefault(false);
    botones->addWidget(cancelar);
    botones->addWidget(agregar_);
    col->addLayout(botones);

    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(agregar_, &QPushButton::clicked, this, &ItemCantidadDialog::confirmar);
}

void ItemCantidadDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    cantidad_->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void ItemCantidadDialog::confirmar() {
    bool ok = false;
    const qint64 cantidad = cantidad_->text().trimmed().toInt(&ok, 10); // whole units within int range
    if (!ok || cantidad <= 0) return;
    resultado_ = ItemCantidadDraft{articulo_, cantidad};
    accept();
}
