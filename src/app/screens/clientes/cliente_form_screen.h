#pragma once

// "Editar cliente": the customer's fields filled from the record given, the tax condition, the
// "Activo" switch and "Guardar". Saving checks the name, the discount (a whole percent from 0 to
// 100, empty for none) and the credit limit (an amount, empty for no limit), sends the changes
// and, once the service took them, reloads the customer and the list and closes.
// Children by object name: "nombre", "dniCuit", "condicionIva", "direccion", "telefono",
// "email", "zona", "descuento", "limite", "activo", "guardar".

#include "models/cliente_model.h"

#include <QWidget>

#include <exception>

class AppTextField;
class CampoMonto;
class Interruptor;
class PrimaryButton;
class QComboBox;

class ClienteFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClienteFormScreen(ClienteModel cliente, QWidget *parent = nullptr);

    // The body of the changes as typed, keys in the service's order; none (with the message
    // shown) when a field cannot be sent.
    std::optional<OrderedJson> cuerpo();
    void guardar();
    bool guardando() const { return guardando_; }

private:
    void terminar(std::exception_ptr error);

    ClienteModel cliente_;
    AppTextField *nombreController_;
    AppTextField *dniCuitController_;
    QComboBox *condicionIva_;
    AppTextField *direccionController_;
    AppTextField *telefonoController_;
    AppTextField *emailController_;
    AppTextField *zonaController_;
    AppTextField *descuentoController_;
    CampoMonto *limiteCtaCteController_;
    Interruptor *activo_;
    PrimaryButton *guardar_;
    bool guardando_ = false;
};
