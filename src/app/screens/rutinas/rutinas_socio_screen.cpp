/*
 * Lists the routines of one member and leads to opening one or writing a new one. The constructor
 * builds the page and the button; render() then watches the session and the member's routines and
 * fills the page with cards, or with a message when the list is empty. Tapping a card pushes a
 * RutinaScreen, and a routine returned by the form takes the same path through abrir(). The button
 * for a new routine needs the permission, while the list does not.
 */
#include "screens/rutinas/rutinas_socio_screen.h"

#include "controllers/auth_controller.h"
#include "core/navigation/navigator.h"
#include "core/navigation/simple_page.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "models/permission_keys.h"
#include "providers/rutinas_providers.h"
#include "screens/login/session_guard.h"
#include "screens/rutinas/rutina_form_screen.h"
#include "screens/rutinas/rutina_screen.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace rutinas_socio_screen {

// Parts that do not apply are left out. Six exercises over two days, created on 5 March 2024 by
// Ana, give "6 ejercicios · 2 días · del 5/3/2024 · por Ana"; the count covers all days together.
QString resumen(const RutinaModel &rutina) {
    QStringList partes{QString::number(rutina.items.size()) + QStringLiteral(" ejercicios")};
    if (const auto dias = rutina.dias(); dias.size() > 1) partes << QString::number(dias.size()) + QStringLiteral(" días");
    if (rutina.createdAt) partes << QStringLiteral("del ") + rutina.createdAt->date().toString(QStringLiteral("d/M/yyyy"));
    if (rutina.autor) partes << QStringLiteral("por ") + *rutina.autor;
    return partes.join(QStringLiteral(" · "));
}

} // namespace rutinas_socio_screen

namespace {

QWidget *avatarDeRutina() {
    auto *a = new PlainLabel;
    a->setFixedSize(40, 40);
    a->setAlignment(Qt::AlignCenter);
    a->setPixmap(material_icons::icon(QStringLiteral("fitness_center"), palette::primary).pixmap(22, 22));
    // The radius is half of the fixed 40-pixel side, which makes the square a circle; change both
    // together.
    a->setStyleSheet(QStringLiteral("background: #C9CFEE; border-radius: 20px;"));
    return a;
}

QWidget *tarjetaDeRutina(const RutinaModel &rutina, std::function<void()> abrir) {
    auto *flecha = new PlainLabel;
    flecha->setPixmap(material_icons::icon(QStringLiteral("chevron_right"), palette::muted).pixmap(24, 24));
    auto *tile = new ListTile(avatarDeRutina(), rutina.nombre, rutinas_socio_screen::resumen(rutina), flecha);
    tile->setObjectName(QStringLiteral("rutina"));
    // Relies on ListTile having a QLabel child named "titulo"; renaming it there breaks this line.
    tile->findChild<QLabel *>(QStringLiteral("titulo"))->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    tile->setOnTap(std::move(abrir));
    auto *tarjeta = new QFrame;
    tarjeta->setObjectName(QStringLiteral("tarjetaRutina"));
    // The selector by object name keeps the border and background off the widgets inside the card.
    // A bare QFrame rule would also reach its labels, since QLabel is a QFrame.
    tarjeta->setStyleSheet(QStringLiteral("QFrame#tarjetaRutina { background: white; border: 1px solid #DDE0EC;"
                                          " border-radius: 12px; }"));
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(0, 4, 0, 4);
    v->addWidget(tile);
    return tarjeta;
}

} // namespace

RutinasSocioScreen::RutinasSocioScreen(QString socioId, QString socioNombre, QWidget *parent)
    : QWidget(parent), socioId_(std::move(socioId)), socioNombre_(std::move(socioNombre)) {
    consumer_ = new state::Consumer(this, [this] { render(); });
    pagina_ = new PaginaConEstados({.error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar las rutinas."); },
                                    .anchoMaximo = 720,
                                    .margenes = QMargins(16, 16, 16, 16)});
    auto *nueva = FloatingActionButton::extendido(QStringLiteral("add"), QStringLiteral("Nueva rutina"));
    nueva->setObjectName(QStringLiteral("nuevaRutina"));
    // `this->` is needed here: the local button `nueva` hides the method.
    connect(nueva, &QAbstractButton::clicked, this, [this] { this->nueva(); });
    nueva_ = nueva;

    auto *page = new SimplePage(QStringLiteral("Rutinas de ") + socioNombre_, pagina_);
    page->setFloatingActionButton(nueva);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // render() uses pagina_ and nueva_, so both have to be set before this first call.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void RutinasSocioScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    const bool arma = user && *user && (*user)->hasPermission(permission_keys::armarRutinas);
    nueva_->setVisible(arma);

    const auto estado = consumer_->watch(rutinas_providers::rutinasDelSocioProvider(socioId_));
    const auto *rutinas = pagina_->mostrar(estado);
    if (!rutinas) return;
    if (rutinas->empty()) {
        pagina_->mostrarMensaje(arma ? QStringLiteral("Todavía no tiene rutina. Armale una con \"Nueva rutina\".")
                                     : QStringLiteral("Todavía no tiene rutina."));
        return;
    }
    // Rows are identified by the routine's id. The tap handler copies that id, because `r` is only
    // a reference and the tap comes long after the card was built.
    pagina_->mostrarFilas(
        *rutinas, [](const RutinaModel &r) { return r.id; },
        [this](const RutinaModel &r) { return tarjetaDeRutina(r, [this, id = r.id] { abrir(id); }); });
}

void RutinasSocioScreen::abrir(const QString &rutinaId) {
    if (Navigator *n = Navigator::of(this)) n->push(new RutinaScreen(rutinaId, socioId_, socioNombre_));
}

void RutinasSocioScreen::nueva() {
    Navigator *n = Navigator::of(this);
    if (!n) return;
    // The form's result is followed only if it holds a RutinaModel, so closing the form without
    // one leaves the list as it is. The isCurrent test keeps the new routine from being opened on
    // top of another page when this screen is no longer the current one.
    navigation::pushConResultado(n, new RutinaFormScreen(socioId_), this, [this](const QVariant &resultado) {
        if (!resultado.canConvert<RutinaModel>() || !navigation::isCurrent(this)) return;
        abrir(resultado.value<RutinaModel>().id);
    });
}
