/*
 * Wraps two kinds of text input behind one interface. The constructor picks the kind from the
 * number of lines and sets either campo_ or area_, leaving the other null for the life of the
 * object. The remaining methods branch on campo_, so code that uses campo() or area() directly
 * must allow for null.
 */
#include "screens/socios/campo_de_texto.h"

#include "core/theme/palette.h"
#include "core/widgets/plain_label.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CampoDeTexto::CampoDeTexto(const QString &etiqueta, int lineas, AppTextField::Keyboard teclado, QWidget *parent)
    : QWidget(parent) {
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    // Zero or a negative count also gives the one-line field. The keyboard type is used only in
    // this branch.
    if (lineas <= 1) {
        campo_ = new AppTextField({.label = etiqueta, .keyboard = teclado, .inputAction = AppTextField::InputAction::Next});
        v->addWidget(campo_);
        return;
    }
    auto *label = new PlainLabel(etiqueta);
    label->setProperty("role", QStringLiteral("muted"));
    label->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 12px;"));
    v->addWidget(label);
    area_ = new QPlainTextEdit;
    area_->setAccessibleName(etiqueta);
    // Tab moves on to the next field of the form instead of typing a tab character.
    area_->setTabChangesFocus(true);
    area_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: 1px solid %1; border-radius: 8px;"
                                        " padding: 6px; font-size: 15px; }")
                             .arg(palette::hairline.name()));
    // Room for the requested lines plus 34 pixels: with a line spacing of 18, three lines give 88.
    area_->setFixedHeight(QFontMetrics(area_->font()).lineSpacing() * lineas + 34);
    label->setBuddy(area_);
    v->addWidget(area_);
    errorLabel_ = new PlainLabel;
    errorLabel_->setWordWrap(true);
    errorLabel_->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; padding-left: 12px;").arg(palette::statusRed.name()));
    errorLabel_->hide();
    v->addWidget(errorLabel_);
}

QString CampoDeTexto::text() const { return campo_ ? campo_->text() : area_->toPlainText(); }

void CampoDeTexto::setText(const QString &texto) {
    if (campo_)
        campo_->setText(texto);
    else
        area_->setPlainText(texto);
}

void CampoDeTexto::setError(const QString &error) {
    // Kept here for both kinds, so error() need not ask the widget that shows it.
    error_ = error;
    if (campo_) {
        campo_->setErrorText(error);
        return;
    }
    errorLabel_->setText(error);
    errorLabel_->setVisible(!error.isEmpty());
}
