#pragma once

#include <QWidget>

class ContratoCheckbox;
class PrimaryButton;
class QPushButton;

// Blocks the application until the administrator accepts the pending usage-contract version
// or signs out. Children by object name: "contrato" (the checkbox), "aceptar", "cerrarSesion".
class ContratoScreen : public QWidget {
public:
    explicit ContratoScreen(QString version, QWidget *parent = nullptr);

    const QString &version() const { return version_; }
    // A newer pending version replaces the one to send; the rest of the state stays.
    void setVersion(const QString &version) { version_ = version; }

private:
    void aceptar();
    void cerrarSesion();
    void refresh();

    QString version_;
    bool accepted_ = false;
    bool showError_ = false;
    bool busy_ = false;
    ContratoCheckbox *checkbox_;
    PrimaryButton *aceptar_;
    QPushButton *cerrarSesion_;
};
