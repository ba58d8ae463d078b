/*
 * Lets the user tick the permissions of one employee and saves the whole set in one request. The
 * constructor copies the employee's keys into elegidos_, builds a check box per catalogue entry,
 * and from then on marcar keeps elegidos_ in step with the boxes. guardar sends that list, not the
 * state of the boxes, and terminar receives the outcome. guardando_ blocks a second send and is
 * cleared only when saving fails.
 */
#include "screens/empleados/empleado_permisos_screen.h"

#include "core/async/tasks.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/simple_page.h"
#include "core/state/state.h"
#include "core/widgets/botones.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "screens/empleados/escritura_de_empleado.h"
#include "screens/login/session_guard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. Entries of one group must stay next to each other: the constructor starts a heading
// whenever the group differs from the previous entry's, so a split group would get two headings.
const std::vector<EmpleadoPermisosScreen::Permiso> &EmpleadoPermisosScreen::catalogo() {
    const auto permiso = [](const char *grupo, const char *clave, const char *etiqueta) {
        return Permiso{QString::fromUtf8(grupo), QString::fromUtf8(clave), QString::fromUtf8(etiqueta)};
    };
    static const std::vector<Permiso> todos{
        permiso("Socios", "modificar_socios", "Crear y cambiar socios"),
        permiso("Socios", "ver_ficha_medica", "Ver y cambiar la ficha médica"),
        permiso("Socios", "armar_rutinas", "Armar y cambiar rutinas"),
        permiso("Ventas y caja", "ingresar_ventas", "Vender y cobrar servicios"),
        permiso("Ventas y caja", "consultar_ventas", "Ver ventas y estadísticas"),
        permiso("Ventas y caja", "ingresar_devoluciones", "Hacer devoluciones"),
        permiso("Ventas y caja", "abrir_caja", "Abrir y cerrar caja"),
        permiso("Ventas y caja", "actualizar_caja", "Registrar movimientos de caja"),
        permiso("Mercadería", "modificar_articulos", "Crear y cambiar artículos y precios"),
        permiso("Mercadería", "modificar_proveedores", "Crear y cambiar proveedores"),
        permiso("Mercadería", "ingresar_compras", "Cargar compras"),
        permiso("Reportes", "ver_reportes", "Ver reportes"),
    };
    return todos;
}

EmpleadoPermisosScreen::EmpleadoPermisosScreen(EmpleadoModel empleado, QWidget *parent)
    : QWidget(parent), empleado_(std::move(empleado)) {
    // Drops repeats but keeps the first position of each key: a, b, a becomes a, b. Keys without a
    // check box are copied too, which is how they survive a save.
    for (const QString &clave : empleado_.permissions)
        if (!elegidos_.contains(clave)) elegidos_ << clave;

    auto *columna = new QWidget;
    columna->setMaximumWidth(560);
    auto *v = new QVBoxLayout(columna);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(4);
    QString grupo;
    for (const Permiso &p : catalogo()) {
        if (p.grupo != grupo) {
            grupo = p.grupo;
            auto *titulo = new PlainLabel(grupo);
            titulo->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 500; color: #1B1C22;"));
            // Only later headings get the gap above; the first one already has the top margin.
            if (v->count() > 0) v->addSpacing(16);
            v->addWidget(titulo);
            v->addSpacing(4);
        }
        auto *box = new QCheckBox(p.etiqueta);
        box->setObjectName(p.clave);
        // Set before the signal is connected. Otherwise the initial ticks would run marcar and
        // move those keys to the end of elegidos_.
        box->setChecked(elegidos_.contains(p.clave));
        box->setMinimumHeight(40);
        box->setStyleSheet(QStringLiteral("QCheckBox { font-size: 15px; spacing: 12px; }"
                                          " QCheckBox::indicator { width: 18px; height: 18px; }"));
        const QString clave = p.clave;
        connect(box, &QCheckBox::toggled, this, [this, clave](bool marcado) { marcar(clave, marcado); });
        v->addWidget(box);
    }
    v->addSpacing(24);
    guardar_ = botones::nuevo(QStringLiteral("Guardar"), QStringLiteral("guardar"), botones::Variante::relleno);
    connect(guardar_, &QPushButton::clicked, this, [this] { guardar(); });
    v->addWidget(guardar_);
    v->addStretch(1);

    auto *contenido = new QWidget;
    auto *centro = new QHBoxLayout(contenido);
    centro->setContentsMargins(0, 0, 0, 0);
    centro->addStretch(1);
    // The large stretch gives the column nearly all the width until it reaches its maximum of 560;
    // the side stretches share the rest. In a width of 1000 that leaves 220 on each side.
    centro->addWidget(columna, 1000);
    centro->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new SimplePage(QStringLiteral("Permisos de ") + empleado_.name, contenido, SimplePage::Body::scrolling));
    session_guard::returnToLoginOnSignOut(this, new state::Consumer(this, {}));
}

void EmpleadoPermisosScreen::marcar(const QString &clave, bool marcado) {
    // Removing first keeps the list free of repeats whatever the previous state. With a, b, c,
    // unticking a leaves b, c, and ticking it again gives b, c, a.
    elegidos_.removeAll(clave);
    if (marcado) elegidos_ << clave;
}

void EmpleadoPermisosScreen::guardar() {
    if (guardando_) return;
    guardando_ = true;
    guardar_->setEnabled(false);
    guardar_->setText(QStringLiteral("Guardando..."));
    // The answer may arrive after the page has been closed; the QPointer then turns null and the
    // callback does nothing.
    const QPointer<EmpleadoPermisosScreen> self(this);
    const auto terminar = [self](std::exception_ptr error) {
        if (self) self->terminar(error);
    };
    try {
        auto repository = escritura_de_empleado::repositorio();
        escritura_de_empleado::enviar(self, repository, repository->cambiarPermisos(empleado_.id, elegidos_), terminar);
    } catch (...) {
        // A throw while getting the repository or building the request takes the same path as a
        // failed request, so the button is restored.
        terminar(std::current_exception());
    }
}

void EmpleadoPermisosScreen::terminar(std::exception_ptr error) {
    guardar_->setText(QStringLiteral("Guardar"));
    if (error) {
        // Both the flag and the button must be restored for a retry: guardar returns early on the
        // flag alone. The ticks stay as the user left them.
        guardando_ = false;
        guardar_->setEnabled(true);
        snack_bar::show(this, QStringLiteral("No se pudieron guardar los permisos."));
        return;
    }
    // Saved: the button stays off and nothing more is sent from this page.
    cierre_de_formulario::cerrar(this, QStringLiteral("Permisos guardados"));
}
