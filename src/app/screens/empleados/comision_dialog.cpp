#include "screens/empleados/comision_dialog.h"

#include "core/async/tasks.h"
#include "core/widgets/app_text_field.h"
#include "screens/empleados/pista_de_campo.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ComisionDialog::ComisionDialog(QWidget *parent, std::optional<qint64> actual) : QDialog(parent) {
    const QString titulo = QStringLiteral("Comisión sobre sus ventas");
    setWindowTitle(titulo);
    setObjectName(QStringLiteral("comisionDialog"));
    setMinimumWidth(360);

    auto *encabezado = new QLabel(titulo);
    encabezado->setTextFormat(Qt::PlainText);
    encabezado->setStyleSheet(QStringLiteral("font-size: 22px; color: #1B1C22;"));

    campo_ = new AppTextField({.label = QStringLiteral("Porcentaje (%)"), .keyboard = AppTextField::Keyboard::Number});
    campo_->setObjectName(QStringLiteral("porcentaje"));
    pista_de_campo::poner(campo_, QStringLiteral("Vacío = sin comisión"));
    if (actual) campo_->setText(QString::number(*actual));

    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"));
    cancelar->setObjectName(QStringLiteral("cancelar"));
    auto *guardar = new QPushButton(QStringLiteral("Guardar"));
    guardar->setObjectName(QStringLiteral("guardar"));
    for (QPushButton *b : {cancelar, guardar}) {
        b->setProperty("variant", QStringLiteral("text"));
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
    }
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardar, &QPushButton::clicked, this, &QDialog::accept);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cancelar);
    botones->addWidget(guardar);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 16);
    v->setSpacing(16);
    v->addWidget(encabezado);
    v->addWidget(campo_);
    v->addLayout(botones);
}

ComisionDialog *ComisionDialog::abrir(QWidget *parent, std::optional<qint64> actual, Respuesta respuesta) {
    auto *dialog = new ComisionDialog(parent, actual);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, dialog, [dialog, respuesta](int result) {
        try {
            if (result == QDialog::Accepted)
                respuesta(dialog->campo_->text().trimmed());
            else
                respuesta(std::nullopt);
        } catch (...) {
            qWarning().noquote() << "Comisión:" << async::describe(std::current_exception());
        }
    });
    dialog->open();
    dialog->campo_->setFocus(Qt::OtherFocusReason);
    return dialog;
}
