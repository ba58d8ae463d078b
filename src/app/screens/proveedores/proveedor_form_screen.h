#pragma once

// The supplier form, under its own title bar: "Nuevo proveedor", or "Editar proveedor" with
// the supplier given. Fields "Nombre", "CUIT", "Contacto", "Dirección", "Teléfono" and "Email";
// when editing, the switch "Activo"; "Guardar" (busy while the save runs). The name is
// required. A new supplier sends only the fields filled in; an edit sends every field, an
// emptied one as null so that the service clears it, and "activo". After a save the list (and
// the edited supplier) are read again and the form closes; a failure stays with its message.
//
// Children by object name: "nombre", "cuit", "contacto", "direccion", "telefono", "email",
// "activo", "guardar".

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "models/proveedor_model.h"

#include <QWidget>

#include <optional>

class AppTextField;
class Interruptor;
class PrimaryButton;

class ProveedorFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProveedorFormScreen(std::optional<ProveedorModel> proveedor, QWidget *parent = nullptr);

    bool esEdicion() const { return proveedor_.has_value(); }
    bool guardando() const { return guardando_; }
    // The body the fields give now (the name trimmed and not checked).
    OrderedJson cuerpo() const;

private:
    void guardar();
    async::Task<void> enviar(OrderedJson cuerpo);

    std::optional<ProveedorModel> proveedor_;
    AppTextField *nombre_;
    AppTextField *cuit_;
    AppTextField *contacto_;
    AppTextField *direccion_;
    AppTextField *telefono_;
    AppTextField *email_;
    Interruptor *activo_ = nullptr;
    PrimaryButton *guardar_;
    bool guardando_ = false;
};
