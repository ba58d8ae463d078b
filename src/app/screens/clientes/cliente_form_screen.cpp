/*
 * Turns a customer record into an editable form, and the edited form back into a JSON body for the
 * service. The constructor fills the fields from cliente_, whose id later tells the service which
 * customer to edit. The save button runs guardar(), which takes the checked body from cuerpo(),
 * starts the asynchronous edit and hands its outcome to terminar(). guardando_ guards that path:
 * it is set once the body is valid, cleared on failure so the user can try again, and left set
 * after success.
 */
#include "screens/clientes/cliente_form_screen.h"

#include "controllers/escrituras_de_clientes.h"
#include "controllers/clientes_controller.h"
#include "core/formato/dinero.h"
#include "core/formato/porcentaje.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/pantalla_simple.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/campos_de_formulario.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "providers/clientes_providers.h"
#include "screens/login/session_guard.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoFormCliente = 640;

// The trimmed text, when not empty.
std::optional<QString> textoDe(const AppTextField *campo) {
    // Text made only of spaces counts as empty: "  " gives none, " Ana " gives "Ana".
    const QString t = campo->text().trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

} // namespace

// The parameter is moved into cliente_ before the body runs, so the code below must read cliente_,
// never cliente.
ClienteFormScreen::ClienteFormScreen(ClienteModel cliente, QWidget *parent)
    : QWidget(parent), cliente_(std::move(cliente)) {
    setObjectName(QStringLiteral("clienteFormScreen"));
    auto *fondo = new QWidget;
    auto *centro = new QHBoxLayout(fondo);
    centro->setContentsMargins(16, 16, 16, 16);
    auto *contenido = new QWidget;
    contenido->setMaximumWidth(kAnchoFormCliente);
    centro->addWidget(contenido);
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);

    using K = AppTextField::Keyboard;
    namespace cf = campos_de_formulario;
    nombreController_ = cf::texto(QStringLiteral("Nombre"), QStringLiteral("nombre"), cliente_.nombre);
    dniCuitController_ = cf::texto(QStringLiteral("DNI/CUIT"), QStringLiteral("dniCuit"), cliente_.dniCuit);
    columna->addWidget(nombreController_);
    columna->addWidget(dniCuitController_);

    auto *condicionEtiqueta = new PlainLabel(QStringLiteral("Condición IVA"));
    condicionEtiqueta->setProperty("role", QStringLiteral("muted"));
    condicionEtiqueta->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 12px;"));
    condicionIva_ = new QComboBox;
    condicionIva_->setObjectName(QStringLiteral("condicionIva"));
    condicionIva_->setAccessibleName(QStringLiteral("Condición IVA"));
    // The label is what the user sees, the value travels as item data. cuerpo() sends the data, so
    // a label can be reworded without changing what the service receives.
    for (const auto &c : condicion_iva::todas()) condicionIva_->addItem(c.etiqueta, c.valor);
    // A value outside the table stays chosen until another is picked.
    if (condicionIva_->findData(cliente_.condicionIva) < 0)
        condicionIva_->addItem(cliente_.condicionIva, cliente_.condicionIva);
    condicionIva_->setCurrentIndex(condicionIva_->findData(cliente_.condicionIva));
    condicionEtiqueta->setBuddy(condicionIva_);
    auto *condicion = new QVBoxLayout;
    condicion->setSpacing(4);
    condicion->addWidget(condicionEtiqueta);
    condicion->addWidget(condicionIva_);
    columna->addLayout(condicion);

    direccionController_ = cf::texto(QStringLiteral("Dirección"), QStringLiteral("direccion"), cliente_.direccion);
    telefonoController_ =
        cf::texto(QStringLiteral("Teléfono"), QStringLiteral("telefono"), cliente_.telefono, K::Phone);
    emailController_ = cf::texto(QStringLiteral("Email"), QStringLiteral("email"), cliente_.email, K::Email);
    zonaController_ = cf::texto(QStringLiteral("Zona"), QStringLiteral("zona"), cliente_.zona);
    // A discount of 0 leaves the field empty; 15 fills it with "15".
    descuentoController_ = cf::texto(
        QStringLiteral("Descuento (%)"), QStringLiteral("descuento"),
        cliente_.porcentajeDescuento > 0 ? std::optional(QString::number(cliente_.porcentajeDescuento)) : std::nullopt,
        K::Number);
    limiteCtaCteController_ = new CampoMonto(QStringLiteral("Límite de cuenta corriente"));
    limiteCtaCteController_->setObjectName(QStringLiteral("limite"));
    limiteCtaCteController_->setHint(QStringLiteral("Vacío = sin límite"));
    // dinero::texto puts "$" in front, which mid(1) drops: a limit shown as "$100.00" fills the
    // field with "100.00". Without a limit the field stays empty and its hint explains what that
    // means.
    if (cliente_.limiteCuentaCorriente)
        limiteCtaCteController_->setText(dinero::texto(*cliente_.limiteCuentaCorriente).mid(1));
    // The casts give the braced list a single element type, which the loop needs because
    // CampoMonto and AppTextField pointers differ. The order here is the order on screen.
    for (QWidget *campo : {static_cast<QWidget *>(direccionController_), static_cast<QWidget *>(telefonoController_),
                           static_cast<QWidget *>(emailController_), static_cast<QWidget *>(zonaController_),
                           static_cast<QWidget *>(descuentoController_),
                           static_cast<QWidget *>(limiteCtaCteController_)})
        columna->addWidget(campo);

    activo_ = new Interruptor(QStringLiteral("Activo"), cliente_.activo);
    activo_->setObjectName(QStringLiteral("activo"));
    columna->addWidget(activo_);

    guardar_ = campos_de_formulario::botonGuardar(columna, [this] { guardar(); });
    columna->addStretch(1);

    pantalla_simple::montar(this, QStringLiteral("Editar cliente"), fondo, SimplePage::Body::scrolling);
    // The consumer gets an empty callback because it only serves the sign-out guard: the form is
    // filled once and does not redraw from a provider.
    session_guard::returnToLoginOnSignOut(this, new state::Consumer(this, {}));
}

// Checks the name, then the discount, then the limit, and stops at the first that fails, so one
// message is shown at a time. The JSON is built only after all three pass.
std::optional<OrderedJson> ClienteFormScreen::cuerpo() {
    const QString nombre = nombreController_->text().trimmed();
    if (nombre.isEmpty()) {
        snack_bar::show(this, QStringLiteral("El nombre es obligatorio"));
        return std::nullopt;
    }
    // A discount or limit that does not read exactly is refused, never sent as 0.
    const std::optional<qint64> descuento = porcentaje::leerDescuento(descuentoController_->text());
    if (!descuento) {
        snack_bar::show(this, porcentaje::descuentoInvalido);
        return std::nullopt;
    }
    // Empty and unreadable text must stay apart: empty leaves limite without a value, which means
    // no limit, while text that CampoMonto::leer cannot read stops the save.
    const QString limiteTexto = limiteCtaCteController_->text().trimmed();
    std::optional<qint64> limite;
    if (!limiteTexto.isEmpty()) {
        limite = CampoMonto::leer(limiteTexto);
        if (!limite) {
            snack_bar::show(this, QStringLiteral("El límite de cuenta corriente no es un monto válido."));
            return std::nullopt;
        }
    }

    OrderedJson body;
    body["nombre"] = nombre;
    if (const auto v = textoDe(dniCuitController_)) body["dni_cuit"] = *v;
    body["condicion_iva"] = condicionIva_->currentData().toString();
    // The pairs are listed in the order their keys must have in the body. A field left empty adds
    // no key at all.
    const std::pair<const char *, const AppTextField *> opcionales[] = {{"direccion", direccionController_},
                                                                        {"telefono", telefonoController_},
                                                                        {"email", emailController_},
                                                                        {"zona", zonaController_}};
    for (const auto &[clave, campo] : opcionales)
        if (const auto v = textoDe(campo)) body[clave] = *v;
    body["porcentaje_descuento"] = *descuento;
    // Unlike the optional texts, this key is always present: no limit goes out as an explicit
    // null. Both branches are wrapped in OrderedJson because the conditional needs one common
    // type.
    body["limite_cuenta_corriente"] = limite ? OrderedJson(*limite) : OrderedJson();
    body["activo"] = activo_->isChecked();
    return body;
}

// A second call while a save is running returns at once. The flag is raised only after cuerpo()
// succeeds, so a refused field leaves the form ready for another try.
void ClienteFormScreen::guardar() {
    if (guardando_) return;
    std::optional<OrderedJson> body = cuerpo();
    if (!body) return;
    guardando_ = true;
    guardar_->setBusy(true);
    // The form may be destroyed before the service answers. The QPointer then reads as null and
    // the outcome is dropped instead of reaching a dead object.
    const QPointer<ClienteFormScreen> self(this);
    const auto listo = [self](std::exception_ptr error) {
        if (self) self->terminar(error);
    };
    // An exception thrown while the edit is being started goes through the same callback as a
    // failed request, so the button never stays busy.
    try {
        auto repository = state::container().read(clientes_providers::clientesRepositoryProvider);
        async::whenDone(escrituras_de_clientes::editarCliente(std::move(repository), cliente_.id, std::move(*body)), listo);
    } catch (...) {
        listo(std::current_exception());
    }
}

// On failure the form stays open with its text and guardando_ is lowered to allow a retry. On
// success guardando_ stays true, so even a direct call to guardar() sends nothing more.
void ClienteFormScreen::terminar(std::exception_ptr error) {
    guardar_->setBusy(false);
    if (error) {
        guardando_ = false;
        snack_bar::show(this, QStringLiteral("Error al guardar: ") + ValidationErrors::messageOf(error));
        return;
    }
    // Saved: nothing more is sent from this form.
    guardar_->setAction({});
    cierre_de_formulario::cerrar(this, QStringLiteral("Cliente guardado"));
}
