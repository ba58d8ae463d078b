/*
 * Lays out a member's record from top to bottom out of one SocioModel, which it copies and never
 * updates: a changed member needs a new widget. The helpers turn balances, dates and consent into
 * text and build the notices, access rows and sections. The memberships are the exception, as
 * their block loads and refreshes its own data.
 */
#include "screens/socios/socio_ficha.h"

#include "core/navigation/navigator.h"
#include "core/theme/palette.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/formato/dinero.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/registro/detalle_de_cambio.h"
#include "screens/rutinas/rutinas_socio_screen.h"
#include "screens/socios/fecha_de_socio.h"
#include "screens/socios/servicios_del_socio.h"
#include "screens/socios/socio_ingresos_screen.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace socio_ficha {

// The balance is in cents and positive means debt: 1 already reads as "Debe ...", while 0 and a
// negative balance both give "Sin deuda".
QString textoDeCuenta(qint64 saldoCentavos) {
    if (saldoCentavos < 1) return QStringLiteral("Sin deuda");
    return QStringLiteral("Debe ") + dinero::texto(saldoCentavos);
}

QString textoDeConsentimiento(const std::optional<QString> &consentimientoAt) {
    if (!consentimientoAt) return QStringLiteral("Sin autorización registrada");
    QDateTime momento = QDateTime::fromString(*consentimientoAt, Qt::ISODateWithMs);
    // A text with an offset is moved to local time: 15:00 in UTC reads 12:00 on a machine at
    // UTC-3. A text without one is taken as local and stays as it is. An unreadable text is not
    // converted and goes on as an invalid date-time.
    if (momento.isValid()) momento = momento.toLocalTime();
    return QStringLiteral("Autorizó el ") + registro_cambios_screen::fechaDeCambio(momento);
}

// The frame is returned without a parent; the caller owns it until it is added to a layout.
QWidget *seccion(const QString &titulo, const std::vector<Dato> &datos) {
    auto *marco = new QFrame;
    marco->setObjectName(QStringLiteral("seccion"));
    marco->setAccessibleName(titulo);
    auto *v = new QVBoxLayout(marco);
    v->setContentsMargins(0, 8, 0, 8);
    v->setSpacing(6);
    auto *t = new PlainLabel(titulo);
    t->setObjectName(QStringLiteral("tituloSeccion"));
    t->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold;"));
    v->addWidget(t);
    auto *divisor = new QFrame;
    divisor->setFrameShape(QFrame::HLine);
    divisor->setStyleSheet(QStringLiteral("color: %1;").arg(palette::hairline.name()));
    v->addWidget(divisor);
    // Counts the lines really shown, not those received, so a section whose values are all missing
    // or empty gets the "no data" text instead of a bare title.
    int mostrados = 0;
    for (const Dato &d : datos) {
        if (!d.valor || d.valor->isEmpty()) continue;
        ++mostrados;
        auto *fila = new QHBoxLayout;
        fila->setSpacing(8);
        auto *etiqueta = new PlainLabel(d.etiqueta);
        etiqueta->setObjectName(QStringLiteral("etiqueta"));
        // One width for all labels keeps the values in a straight column from section to section.
        etiqueta->setFixedWidth(150);
        etiqueta->setStyleSheet(QStringLiteral("font-weight: bold;"));
        etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto *valor = new PlainLabel(*d.valor);
        valor->setObjectName(QStringLiteral("valor"));
        valor->setWordWrap(true);
        valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        fila->addWidget(etiqueta);
        fila->addWidget(valor, 1);
        v->addLayout(fila);
    }
    if (mostrados == 0) {
        auto *vacio = new PlainLabel(QStringLiteral("Sin datos cargados."));
        vacio->setObjectName(QStringLiteral("sinDatos"));
        vacio->setProperty("role", QStringLiteral("muted"));
        v->addWidget(vacio);
    }
    return marco;
}

} // namespace socio_ficha

namespace {

using socio_ficha::Dato;

// A notice: a box of `color` at 12 %, bordered in `color`, with the icon and the text.
QFrame *aviso(const QString &nombre, const QString &icono, const QColor &color, const QString &texto) {
    auto *caja = new QFrame;
    caja->setObjectName(nombre);
    const QColor fondo = palette::withOpacity(color, 0.12);
    // The selector names this frame because QLabel derives from QFrame: a plain "QFrame" rule
    // would also put the border and background on the icon and text labels inside. `nombre` must
    // therefore be a valid style sheet id. The markers are filled in order: name, red, green,
    // blue, opacity, border colour.
    caja->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: rgba(%2, %3, %4, %5); border: 1px solid %6;"
                                       " border-radius: 10px; }")
                            .arg(nombre)
                            .arg(fondo.red())
                            .arg(fondo.green())
                            .arg(fondo.blue())
                            .arg(fondo.alphaF())
                            .arg(color.name()));
    auto *fila = new QHBoxLayout(caja);
    fila->setContentsMargins(12, 12, 12, 12);
    fila->setSpacing(12);
    auto *i = new PlainLabel;
    i->setPixmap(material_icons::icon(icono, color).pixmap(24, 24));
    auto *t = new PlainLabel(texto);
    t->setObjectName(QStringLiteral("textoAviso"));
    t->setWordWrap(true);
    fila->addWidget(i, 0, Qt::AlignTop);
    fila->addWidget(t, 1);
    return caja;
}

// A row that opens another page of the member (the page opens once it is built).
ListTile *filaDeAcceso(const QString &nombre, const QString &icono, const QString &titulo, const QString &subtitulo) {
    auto *i = new PlainLabel;
    i->setPixmap(material_icons::icon(icono, palette::muted).pixmap(24, 24));
    auto *flecha = new PlainLabel;
    flecha->setPixmap(material_icons::icon(QStringLiteral("chevron_right"), palette::muted).pixmap(24, 24));
    // The row does nothing when tapped until the caller gives it an action with setOnTap().
    auto *fila = new ListTile(i, titulo, subtitulo, flecha);
    fila->setObjectName(nombre);
    return fila;
}

// Turns an empty formatted date into "no value", so that seccion() leaves the line out.
std::optional<QString> fecha(const std::optional<QString> &valor) {
    const QString texto = socio_detail_screen::fechaDeSocio(valor);
    return texto.isEmpty() ? std::nullopt : std::optional<QString>(texto);
}

} // namespace

SocioFicha::SocioFicha(const SocioModel &socio, QWidget *parent) : QWidget(parent), socio_(socio) {
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);

    auto *nombre = new PlainLabel(socio.nombre);
    nombre->setObjectName(QStringLiteral("nombre"));
    nombre->setWordWrap(true);
    nombre->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold;"));
    v->addWidget(nombre);
    QString lineaDni = QStringLiteral("DNI ") + socio.dni;
    // Activity is mentioned only when it is missing; an active member sees just the DNI.
    if (!socio.activo) lineaDni += QStringLiteral(" · Inactivo");
    auto *dni = new PlainLabel(lineaDni);
    dni->setObjectName(QStringLiteral("lineaDni"));
    dni->setProperty("role", QStringLiteral("muted"));
    v->addWidget(dni);

    // The two notices are independent, so a member may have both, one or none; health always comes
    // first.
    if (socio.alertaSalud)
        v->addWidget(aviso(QStringLiteral("avisoSalud"), QStringLiteral("health_and_safety"), palette::statusAmber,
                           QStringLiteral("Este socio tiene una alerta de salud. Consultá antes de indicarle ejercicio.")));
    if (socio.aptoVencido)
        v->addWidget(aviso(QStringLiteral("avisoApto"), QStringLiteral("event_busy"), palette::statusRed,
                           QStringLiteral("Apto médico vencido el ") +
                               socio_detail_screen::fechaDeSocio(socio.aptoMedicoVence) + QStringLiteral(".")));

    // Receives the member only to know whose memberships to load and to whom to assign new ones.
    v->addWidget(new ServiciosDelSocio(socio));

    auto *ingresos = filaDeAcceso(QStringLiteral("filaIngresos"), QStringLiteral("how_to_reg"),
                                  QStringLiteral("Registro de entradas"), QStringLiteral("Fecha y horario de cada vez que vino"));
    // Uses the member socio_ and not the parameter `socio`, which is a reference that may no
    // longer exist when the row is tapped. The page is created on the tap, so an untouched row
    // costs no loading.
    ingresos->setOnTap([this] {
        if (Navigator *n = Navigator::of(this)) n->push(new SocioIngresosScreen(socio_));
    });
    v->addWidget(ingresos);
    auto *rutinas = filaDeAcceso(QStringLiteral("filaRutinas"), QStringLiteral("fitness_center"), QStringLiteral("Rutinas"),
                                 QStringLiteral("Los ejercicios que hace, para ver e imprimir"));
    rutinas->setOnTap([this] {
        if (Navigator *n = Navigator::of(this)) n->push(new RutinasSocioScreen(socio_.id, socio_.nombre));
    });
    v->addWidget(rutinas);
    // The subtitle carries the balance as it was when this record was built; a new balance shows
    // once the screen builds the record again.
    ListTile *cuenta = filaDeAcceso(QStringLiteral("filaCuenta"), QStringLiteral("account_balance_wallet"),
                                    QStringLiteral("Cuenta corriente y compras"),
                                    socio_ficha::textoDeCuenta(socio.saldoCuentaCorriente));
    // Members and customers are one entity on the service: the account is the customer's.
    cuenta->setOnTap([this, id = socio.id] {
        if (Navigator *n = Navigator::of(this)) n->push(new ClienteDetailScreen(id));
    });
    v->addWidget(cuenta);

    // These sections are added even without data and then say so, unlike the medical ones below.
    v->addWidget(socio_ficha::seccion(QStringLiteral("Datos personales"),
                                      {{QStringLiteral("Nacimiento"), fecha(socio.fechaNacimiento)},
                                       {QStringLiteral("Sexo"), socio.sexo},
                                       {QStringLiteral("Teléfono"), socio.telefono},
                                       {QStringLiteral("Email"), socio.email},
                                       {QStringLiteral("Dirección"), socio.direccion},
                                       {QStringLiteral("Observaciones"), socio.observaciones}}));
    v->addWidget(socio_ficha::seccion(QStringLiteral("Contacto de emergencia"),
                                      {{QStringLiteral("Nombre"), socio.contactoEmergenciaNombre},
                                       {QStringLiteral("Teléfono"), socio.contactoEmergenciaTelefono},
                                       {QStringLiteral("Vínculo"), socio.contactoEmergenciaVinculo}}));
    v->addWidget(socio_ficha::seccion(QStringLiteral("Apto médico"), {{QStringLiteral("Vence"), fecha(socio.aptoMedicoVence)}}));
    // The consent section sits inside this condition because its text is never empty: for a member
    // without a medical record it would otherwise claim "Sin autorización registrada", although
    // the record may simply not have been delivered to this user.
    if (const auto &m = socio.medicos) {
        v->addWidget(socio_ficha::seccion(
            QStringLiteral("Autorización de datos de salud"),
            {{QStringLiteral("Estado"), socio_ficha::textoDeConsentimiento(socio.consentimientoSaludAt)}}));
        v->addWidget(socio_ficha::seccion(QStringLiteral("Ficha médica"),
                                          {{QStringLiteral("Grupo sanguíneo"), m->grupoSanguineo},
                                           {QStringLiteral("Obra social"), m->obraSocial},
                                           {QStringLiteral("N.º de afiliado"), m->numeroAfiliado},
                                           {QStringLiteral("Alergias"), m->alergias},
                                           {QStringLiteral("Condiciones médicas"), m->condicionesMedicas},
                                           {QStringLiteral("Medicación"), m->medicacion},
                                           {QStringLiteral("Lesiones"), m->lesiones},
                                           {QStringLiteral("Restricciones"), m->restricciones},
                                           {QStringLiteral("Observaciones"), m->observacionesMedicas}}));
    }
    // Takes up the spare height, so that a short record stays at the top instead of spreading its
    // parts apart.
    v->addStretch(1);
}
