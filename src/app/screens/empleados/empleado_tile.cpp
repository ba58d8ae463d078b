/*
 * Shows one employee as a row and turns its menu entries into changes. The constructor picks the
 * entries from the employee's role and state, and each entry passes its value to elegir, which
 * starts a write, opens the commission dialog or pushes the permissions page. Writes go through
 * escribir, which keeps the menu button busy until the answer arrives; elegir reads that button's
 * enabled state as its lock. The row never updates empleado_ itself, so a change becomes visible
 * only in a newly built row.
 */
#include "screens/empleados/empleado_tile.h"

#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "screens/empleados/comision_dialog.h"
#include "screens/empleados/comision_texto.h"
#include "screens/empleados/empleado_permisos_screen.h"
#include "screens/empleados/escritura_de_empleado.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

// A round badge: a white shield on indigo for an administrator, a white person on green
// for anyone else.
class InsigniaDeRol : public QWidget {
public:
    explicit InsigniaDeRol(bool admin) : admin_(admin) {
        setFixedSize(40, 40);
        setObjectName(admin ? QStringLiteral("insigniaAdmin") : QStringLiteral("insigniaEmpleado"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(admin_ ? QColor(0x3D4FA8) : QColor(0x4F9D6E));
        p.drawEllipse(rect());
        p.setPen(Qt::white);
        p.setFont(material_icons::font(22));
        p.drawText(rect(), Qt::AlignCenter, material_icons::glyph(admin_ ? "shield" : "person"));
    }

private:
    bool admin_;
};

QString subtituloDe(const EmpleadoModel &e) {
    QString s = e.email + QStringLiteral(" · ") + e.rolEtiqueta();
    // Tests whether a percentage is present, not its value, so a stored 0 reads "0% comisión"
    // while an absent one adds nothing.
    if (e.comisionPorcentaje) s += QStringLiteral(" · %1% comisión").arg(*e.comisionPorcentaje);
    if (!e.activo()) s += QStringLiteral(" · Suspendido");
    return s;
}

// Sends one change of an employee with the row's menu button busy until it ends; a failure is
// shown on the page with `prefijo`.
void escribir(QPointer<QWidget> pagina, QPointer<QAbstractButton> menu, std::shared_ptr<EmpleadosRepository> repository,
              async::Task<EmpleadoModel> pedido, const QString &prefijo) {
    // The caller has already built the request by now, so a throw while building it leaves the
    // button as it was. The QPointers are held by value because the row can be destroyed before
    // the answer comes.
    boton_ocupado::poner(menu, true);
    escritura_de_empleado::enviar(pagina, std::move(repository), std::move(pedido),
                                  [pagina, menu, prefijo](std::exception_ptr error) {
                                      boton_ocupado::poner(menu, false);
                                      if (error && pagina) snack_bar::show(pagina, prefijo + async::describe(error));
                                  });
}

} // namespace

EmpleadoTile::EmpleadoTile(EmpleadoModel empleado, bool esUsuarioActual, QWidget *pagina, QWidget *parent)
    : QWidget(parent), empleado_(std::move(empleado)), pagina_(pagina) {
    QWidget *trailing = nullptr;
    // The own row gets a plain label and no menu, so menu_ and menuBoton_ stay null and users are
    // offered no change to their own role or state.
    if (esUsuarioActual) {
        auto *vos = new PlainLabel(QStringLiteral("Vos"));
        vos->setObjectName(QStringLiteral("vos"));
        vos->setStyleSheet(QStringLiteral("color: #6C7A94; font-size: 14px;"));
        trailing = vos;
    } else {
        auto *boton = new IconButton(QStringLiteral("more_vert"), palette::muted, QString());
        menuBoton_ = boton;
        boton->setObjectName(QStringLiteral("menu"));
        boton->setAccessibleName(QStringLiteral("Opciones"));
        menu_ = new QMenu(this);
        // The value is stored as the action's data and also captured for elegir, so both must use
        // the strings that elegir compares against.
        const auto entrada = [this](const QString &texto, const QString &valor) {
            QAction *a = menu_->addAction(texto);
            a->setData(valor);
            connect(a, &QAction::triggered, this, [this, valor] { elegir(valor); });
        };
        const bool admin = empleado_.isAdminComercio();
        if (admin)
            entrada(QStringLiteral("Hacer empleado"), QStringLiteral("hacer_empleado"));
        else
            entrada(QStringLiteral("Hacer administrador"), QStringLiteral("hacer_admin"));
        // Permissions are offered only for employees who are not administrators. Role and
        // suspension each show just the entry that leads to the opposite state.
        if (!admin) entrada(QStringLiteral("Permisos"), QStringLiteral("permisos"));
        entrada(QStringLiteral("Editar comisión"), QStringLiteral("comision"));
        if (empleado_.activo())
            entrada(QStringLiteral("Suspender"), QStringLiteral("suspender"));
        else
            entrada(QStringLiteral("Reactivar"), QStringLiteral("reactivar"));
        connect(boton, &QAbstractButton::clicked, this, [this, boton] {
            // Lines up the right edges of menu and button, just below the button. With a button 40
            // wide and a menu 180 wide, x is -140, so the menu ends at 40.
            menu_->popup(boton->mapToGlobal(QPoint(boton->width() - menu_->sizeHint().width(), boton->height())));
        });
        trailing = boton;
    }
    tile_ = new ListTile(new InsigniaDeRol(empleado_.isAdminComercio()), empleado_.name, subtituloDe(empleado_),
                         trailing);
    auto *v = new QHBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(tile_);
}

void EmpleadoTile::elegir(const QString &valor) {
    // While a change of this employee runs, nothing else is sent.
    if (menuBoton_ && !menuBoton_->isEnabled()) return;
    try {
        // A value that matches no branch does nothing. Exceptions thrown while starting an action
        // are logged here and not shown to the user; failures of a request already sent are
        // reported by escribir.
        if (valor == QLatin1String("hacer_admin")) cambiarRole(empleado_roles::admin);
        else if (valor == QLatin1String("hacer_empleado")) cambiarRole(empleado_roles::cajero);
        else if (valor == QLatin1String("suspender")) cambiarEstado(QStringLiteral("suspended"));
        else if (valor == QLatin1String("reactivar")) cambiarEstado(QStringLiteral("active"));
        else if (valor == QLatin1String("comision")) editarComision();
        else if (valor == QLatin1String("permisos")) {
            // The page receives its own copy of the employee, so it does not depend on this row
            // staying alive.
            if (Navigator *n = Navigator::of(this)) n->push(new EmpleadoPermisosScreen(empleado_));
        }
    } catch (...) {
        qWarning().noquote() << "Empleados:" << async::describe(std::current_exception());
    }
}

void EmpleadoTile::cambiarRole(const QString &role) {
    auto repository = escritura_de_empleado::repositorio();
    // repository is passed by copy because the same call builds the request through it; moving it
    // could empty it first.
    escribir(pagina_, menuBoton_, repository, repository->cambiarRole(empleado_.id, role),
             QStringLiteral("No se pudo cambiar el rol: "));
}

void EmpleadoTile::cambiarEstado(const QString &status) {
    auto repository = escritura_de_empleado::repositorio();
    escribir(pagina_, menuBoton_, repository, repository->cambiarEstado(empleado_.id, status),
             QStringLiteral("No se pudo actualizar: "));
}

void EmpleadoTile::editarComision() {
    if (!pagina_) return;
    const QPointer<QWidget> pagina = pagina_;
    const QString id = empleado_.id;
    const QPointer<QAbstractButton> menu = menuBoton_;
    // The callback captures the page, the button and the id instead of this, since the row may be
    // replaced while the dialog is open.
    ComisionDialog::abrir(pagina, empleado_.comisionPorcentaje, [pagina, menu, id](std::optional<QString> texto) {
        // No text means there is nothing to send. The button is checked again because another
        // change may have started since the dialog opened; if the row is gone, the change is still
        // sent.
        if (!texto || !pagina || (menu && !menu->isEnabled())) return;
        std::optional<qint64> porcentaje;
        // Empty text is a valid answer and sends no percentage, which removes the commission.
        // Unreadable or out-of-range text must stop here, or it would be taken for the same thing.
        if (!texto->isEmpty()) {
            porcentaje = comision_texto::leer(*texto);
            if (!porcentaje) {
                snack_bar::show(pagina, comision_texto::fueraDeRango);
                return;
            }
        }
        auto repository = escritura_de_empleado::repositorio();
        escribir(pagina, menu, repository, repository->cambiarComision(id, porcentaje),
                 QStringLiteral("No se pudo actualizar: "));
    });
}
