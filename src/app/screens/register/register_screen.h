#pragma once

#include "core/network/validation_errors.h"
#include "models/tenant_registration_data.h"

#include <QMap>
#include <QWidget>

#include <optional>

class AppTextField;
class CondicionIvaDropdown;
class ContratoCheckbox;
class PrimaryButton;
namespace state {
class Consumer;
}

// The registration of a new gym: the business's data, the first user's access data and the
// usage contract. The service validates; its field messages show under the fields. Each
// field is named by its key ("nombre_comercio", "cuit", "condicion_iva", "email", ...); the
// checkbox is "contrato" and the button "crear".
class RegisterScreen : public QWidget {
public:
    explicit RegisterScreen(QWidget *parent = nullptr);

    const std::optional<ValidationErrors> &errores() const { return errores_; }

private:
    AppTextField *campo(const QString &label, const QString &key, int keyboard = 0, bool obscured = false);
    void render();
    void mostrarErrores();
    void submit();
    QString texto(const QString &key, bool trimmed = true) const;

    state::Consumer *consumer_;
    QMap<QString, AppTextField *> campos_;
    CondicionIvaDropdown *condicionIva_;
    ContratoCheckbox *contrato_;
    PrimaryButton *crear_;
    std::optional<CondicionIva> condicion_;
    bool contratoAceptado_ = false;
    std::optional<ValidationErrors> errores_;
};
