/*
 * Edits a supplier or creates one, depending on whether the constructor receives a model. The
 * fields start from that model; on saving, guardar() checks the name, cuerpo() turns the fields
 * into the JSON body and enviar() sends it, then closes the form or shows the error. guardando_
 * blocks a second send and is released only after a failure.
 */
#include "screens/proveedores/proveedor_form_screen.h"

#include "controllers/escrituras_de_compras.h"
#include "controllers/proveedores_controller.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/pantalla_simple.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/campos_de_formulario.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "providers/proveedores_providers.h"
#include "screens/login/session_guard.h"

#include <QVBoxLayout>

namespace {

AppTextField *campoDeProveedor(QVBoxLayout *columna, const QString &etiqueta, const char *nombre,
                               const std::optional<QString> &valor,
                               AppTextField::Keyboard teclado = AppTextField::Keyboard::Text) {
    auto *campo = campos_de_formulario::texto(etiqueta, QString::fromLatin1(nombre), valor, teclado);
    columna->addWidget(campo);
    return campo;
}

} // namespace

ProveedorFormScreen::ProveedorFormScreen(std::optional<ProveedorModel> proveedor, QWidget *parent)
    : QWidget(parent), proveedor_(std::move(proveedor)) {
    auto *centrada = new ColumnaCentrada(560, 16);
    QVBoxLayout *columna = centrada->column();
    columna->setSpacing(12);
    // Takes a pointer to member so that one lambda serves the five optional fields; for a new
    // supplier it gives no value.
    const auto valor = [this](std::optional<QString> ProveedorModel::*campo) {
        return proveedor_ ? (*proveedor_).*campo : std::nullopt;
    };
    nombre_ = campoDeProveedor(columna, QStringLiteral("Nombre"), "nombre",
                               proveedor_ ? std::optional<QString>(proveedor_->nombre) : std::nullopt);
    cuit_ = campoDeProveedor(columna, QStringLiteral("CUIT"), "cuit", valor(&ProveedorModel::cuit));
    contacto_ = campoDeProveedor(columna, QStringLiteral("Contacto"), "contacto", valor(&ProveedorModel::contacto));
    direccion_ = campoDeProveedor(columna, QStringLiteral("Dirección"), "direccion", valor(&ProveedorModel::direccion));
    telefono_ = campoDeProveedor(columna, QStringLiteral("Teléfono"), "telefono", valor(&ProveedorModel::telefono),
                                 AppTextField::Keyboard::Phone);
    email_ = campoDeProveedor(columna, QStringLiteral("Email"), "email", valor(&ProveedorModel::email),
                              AppTextField::Keyboard::Email);
    // A new supplier gets no switch, and cuerpo() then leaves "activo" out of the body.
    if (proveedor_) {
        activo_ = new Interruptor(QStringLiteral("Activo"), proveedor_->activo);
        activo_->setObjectName(QStringLiteral("activo"));
        columna->addWidget(activo_);
    }
    guardar_ = campos_de_formulario::botonGuardar(columna, [this] { guardar(); });

    pantalla_simple::montar(this, proveedor_ ? QStringLiteral("Editar proveedor") : QStringLiteral("Nuevo proveedor"),
                            centrada, SimplePage::Body::scrolling);
    // This consumer has no render callback; it is there for the sign-out check.
    session_guard::returnToLoginOnSignOut(this, new state::Consumer(this, {}));
}

// A blank optional field means different things in the two modes: an emptied CUIT is sent as a
// null "cuit" when editing, while for a new supplier the key is left out. Values are trimmed, so "
// 20 " goes as "20" and blanks alone count as empty.
OrderedJson ProveedorFormScreen::cuerpo() const {
    OrderedJson body;
    body["nombre"] = nombre_->text().trimmed();
    const std::pair<const char *, AppTextField *> opcionales[] = {
        {"cuit", cuit_}, {"contacto", contacto_}, {"direccion", direccion_}, {"telefono", telefono_}, {"email", email_}};
    for (const auto &[clave, campo] : opcionales) {
        const QString texto = campo->text().trimmed();
        if (!texto.isEmpty())
            body[clave] = texto;
        else if (esEdicion())
            body[clave] = nullptr; // an emptied field clears the stored value
    }
    if (activo_) body["activo"] = activo_->isChecked();
    return body;
}

// The name is the one required field, and blanks alone do not pass. The body is built before the
// coroutine starts, so what is sent is what the fields held at the click.
void ProveedorFormScreen::guardar() {
    if (guardando_) return;
    if (nombre_->text().trimmed().isEmpty()) {
        snack_bar::show(this, QStringLiteral("El nombre es obligatorio"));
        return;
    }
    async::detach(enviar(cuerpo()));
}

// The screen may be closed while the request runs: the guard is taken first, and id and body are
// held by the coroutine, so the sending does not depend on the widgets.
async::Task<void> ProveedorFormScreen::enviar(OrderedJson body) {
    auto alive = async::guard(this);
    guardando_ = true;
    guardar_->setBusy(true);
    const std::optional<QString> id = proveedor_ ? std::optional<QString>(proveedor_->id) : std::nullopt;
    std::exception_ptr error;
    try {
        auto repositorio = state::container().read(proveedores_providers::proveedoresRepositoryProvider);
        auto guardado = escrituras_de_compras::guardarProveedor(std::move(repositorio), id, std::move(body));
        co_await std::move(guardado);
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive) co_return;
    guardar_->setBusy(false);
    if (error) {
        // Released on failure so the user can try again with the same fields.
        guardando_ = false;
        snack_bar::show(this, QStringLiteral("Error al guardar: ") + async::describe(error));
        co_return;
    }
    // Saved: nothing more is sent from this form.
    guardar_->setAction({});
    // guardando_ stays true on this path, so guardar() sends nothing more while the form closes.
    cierre_de_formulario::cerrar(this, QStringLiteral("Proveedor guardado"));
}
