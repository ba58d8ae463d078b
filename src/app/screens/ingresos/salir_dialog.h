#pragma once

#include "core/widgets/form_dialog.h"

#include <memory>

class AppTextField;
class IngresosRepository;

// "Salir del modo ingreso": an administrator's e-mail and password, checked by the service with
// the kiosk token. Accepted when the service let the kiosk go; a refusal keeps it open with the
// reason under the password. The password is never kept: the field is cleared when the dialog
// closes. Children by object name: "email", "password", "confirmarSalida" (the confirming
// button).
class SalirDialog : public FormDialog {
    Q_OBJECT
public:
    SalirDialog(QString tabletToken, std::shared_ptr<IngresosRepository> repository, QWidget *parent = nullptr);

    bool enviando() const { return enviando_; }
    void done(int result) override;

protected:
    void confirmar() override;

private:
    void setEnviando(bool enviando);

    QString tabletToken_;
    std::shared_ptr<IngresosRepository> repository_;
    AppTextField *email_;
    AppTextField *password_;
    bool enviando_ = false;
};

namespace modo_ingreso_screen {
// The reason a failed exit request shows: 429, no answer, anything else.
QString errorDeSalida(std::exception_ptr error);
} // namespace modo_ingreso_screen
