/*
 * Lays out the dashboard in two stages. The constructor makes the lasting frame: the bar, the
 * notices and the scroll area. relayout() makes the scrolled content on the first resize or show,
 * and makes it again whenever the window crosses the wide limit. render() follows the sign-in
 * state: it updates the bar at once, but the tiles only when the content exists, which is why
 * construirContenido() ends by asking for a render. Tiles and the summary open their pages through
 * ir().
 */
#include "screens/home/home_screen.h"

#include "controllers/auth_controller.h"
#include "controllers/caja_controller.h"
#include "controllers/venta_en_curso.h"
#include "core/navigation/app_sidebar.h"
#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/snack_bar.h"
#include "providers/notificaciones_providers.h"
#include "providers/ventas_providers.h"
#include "screens/home/accesos.h"
#include "screens/home/aviso_de_escrituras_inciertas.h"
#include "screens/home/avisos_de_membresias.h"
#include "screens/home/cierre_de_sesion.h"
#include "screens/home/home_top_bar.h"
#include "screens/home/resumen_del_dia.h"
#include "screens/login/session_guard.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAnchoMaximo = 1200;

// No value yet and a value without a user both come out as nullopt, so callers have a single case
// to handle.
std::optional<UserModel> usuarioDe(const state::AsyncValue<std::optional<UserModel>> &auth) {
    const auto *valor = auth.valueOrNull();
    return valor ? *valor : std::nullopt;
}

} // namespace

HomeScreen::HomeScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeScreen"));
    topBar_ = new HomeTopBar(std::nullopt, [this] { signOut(); }, this);
    actualizar_ = new RefreshAction(this, [this] { return refrescar(); }, this, palette::ink);
    // Stays hidden until construirContenido() hands it to the day summary.
    actualizar_->hide();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("contenido"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cuerpo_ = new QHBoxLayout;
    cuerpo_->setContentsMargins(0, 0, 0, 0);
    cuerpo_->setSpacing(0);
    cuerpo_->addWidget(scroll_, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(topBar_);
    // Money taken for a plan not yet assigned: said until dealt with, not for a few seconds.
    root->addWidget(new AvisosDeMembresias);
    root->addLayout(cuerpo_, 1);
    // Above its siblings, so that the bar's drop shadow is painted over what lies below it.
    topBar_->raise();

    // The content is made when the page first takes its place, at its window's width (made
    // here, on a page not yet in its window, it would be made again at once).
    consumer_ = new state::Consumer(this, [this] { render(); });
    // This and the two calls after it use consumer_, so they must follow its creation.
    session_guard::returnToLoginOnSignOut(this, consumer_);
    avisarCobrosRetenidos();
    aviso_de_escrituras_inciertas::mostrarSiHay(this, *consumer_);
}

void HomeScreen::avisarCobrosRetenidos() {
    // A sale whose card was charged in an earlier run and not yet recorded: where to finish it.
    if (!consumer_->read(venta_en_curso::ventaEnCursoProvider).cobroRetenido()) return;
    QPointer<HomeScreen> self(this);
    // The constructor is still running here and the page is not in its window yet, so the message
    // waits for the event loop.
    QTimer::singleShot(0, this, [self] {
        if (self)
            snack_bar::show(self,
                            QStringLiteral("Hay una venta cobrada con tarjeta sin registrar: abrí Nueva Venta y tocá "
                                           "Cobrar para terminarla. No se vuelve a cobrar."),
                            std::chrono::seconds(8));
    });
}

// isHidden() reflects the setVisible() of relayout(), so a wide page that is itself off screen
// still returns its sidebar.
AppSidebar *HomeScreen::sidebar() const { return sidebar_ && !sidebar_->isHidden() ? sidebar_ : nullptr; }

void HomeScreen::render() {
    // watch() and not read(): it is what makes render() run again when the sign-in state changes.
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const std::optional<UserModel> user = usuarioDe(auth);
    topBar_->setUser(user);
    // Until the content is made accesos_ is null; construirContenido() renders again when it is
    // ready.
    if (!construido_) return;
    std::vector<AppSectionRecord> visibles = app_section::buildAppSections(user);
    std::erase_if(visibles, [](const AppSectionRecord &r) { return !r.visible; });
    mostrarAccesos(resumen_del_dia::seccionesDeAcceso(std::move(visibles)));
}

void HomeScreen::mostrarAccesos(const std::vector<AppSectionRecord> &secciones) {
    std::vector<AppSection> cuales;
    for (const AppSectionRecord &r : secciones) cuales.push_back(r.section);
    // Only the sections and their order are compared, so a render that leaves them equal keeps the
    // tiles already there. An empty grid does not stop here, whatever was remembered.
    if (cuales == seccionesMostradas_ && !accesos_->accesos().empty()) return;
    seccionesMostradas_ = cuales;
    std::vector<AccesoSeccion *> tiles;
    // Each tile keeps a copy of its section's builder, and the page is made only when the tile is
    // tapped.
    for (const AppSectionRecord &r : secciones)
        tiles.push_back(new AccesoSeccion(r.icon, r.label, r.color, [this, builder = r.builder] { ir(builder()); }));
    accesos_->setAccesos(std::move(tiles));
}

void HomeScreen::relayout() {
    // 900 itself is narrow and 901 is wide, the same test as the top bar's, so both change
    // together.
    const bool ancho = window()->width() > 900;
    // Going from 1000 to 950 keeps the content; from 950 to 880 makes it again, since the margins,
    // the summary and the grid depend on the width class.
    if (!construido_ || ancho != ancho_) {
        ancho_ = ancho;
        construirContenido();
    }
    // Made the first time the window is wide and kept from then on; a narrow window only hides it.
    if (ancho_ && !sidebar_) {
        sidebar_ = new AppSidebar(std::nullopt, this);
        cuerpo_->insertWidget(0, sidebar_);
    }
    if (sidebar_) sidebar_->setVisible(ancho_);
}

void HomeScreen::construirContenido() {
    // Set before the renderNow() at the end, as render() would otherwise return without filling
    // the grid.
    construido_ = true;
    // Taken out before the old content is deleted below, which would destroy the button along with
    // it.
    actualizar_->setParent(this); // kept across layouts: it may be turning
    actualizar_->hide();

    auto *lienzo = new QWidget;
    lienzo->setObjectName(QStringLiteral("lienzo"));
    auto *centro = new QHBoxLayout(lienzo);
    const int margen = ancho_ ? 28 : 16;
    centro->setContentsMargins(margen, margen, margen, margen);
    centro->setSpacing(0);
    auto *columna = new QWidget(lienzo);
    columna->setMaximumWidth(kAnchoMaximo);
    columna->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Past 1200 the room left goes to both sides alike.
    centro->addStretch(0);
    // The only item with a stretch, so it grows first, up to its maximum. In a canvas 1456 wide,
    // margins of 28 leave 1400: the column gets 1200 and each side 100.
    centro->addWidget(columna, 1);
    centro->addStretch(0);

    auto *v = new QVBoxLayout(columna);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    resumen_ = new ResumenDelDia(ancho_, [this](QWidget *pagina) { ir(pagina); }, actualizar_, columna);
    // setParent() and hide() above left it hidden, so it has to be shown explicitly in its new
    // place.
    actualizar_->show();
    v->addWidget(resumen_);
    v->addSpacing(28);
    auto *encabezado = new PlainLabel(QStringLiteral("Accesos"), columna);
    encabezado->setObjectName(QStringLiteral("encabezadoAccesos"));
    QFont negrita(fonts::kFamily);
    negrita.setPixelSize(17);
    negrita.setBold(true);
    encabezado->setFont(negrita);
    encabezado->setStyleSheet(QStringLiteral("color: %1;").arg(palette::ink.name()));
    v->addWidget(encabezado);
    v->addSpacing(12);
    accesos_ = new GrillaDeAccesos(columna);
    accesos_->setAncho(ancho_);
    v->addWidget(accesos_);
    v->addStretch(1);

    // takeWidget() gives up ownership, so the old canvas is deleted here with its summary and
    // grid; resumen_ and accesos_ already point to the new ones.
    delete scroll_->takeWidget();
    scroll_->setWidget(lienzo);
    // The remembered sections belonged to the old grid; the new one has no tiles yet.
    seccionesMostradas_.clear();
    consumer_->renderNow();
}

// Takes over `pagina`: it goes to the navigator or, when there is none, is deleted here so that it
// does not leak. Null is ignored.
void HomeScreen::ir(QWidget *pagina) {
    if (!pagina) return;
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->push(pagina);
        return;
    }
    delete pagina;
}

void HomeScreen::signOut() { cierre_de_sesion::cerrarSesion(this, *consumer_); }

async::Task<void> HomeScreen::refrescar() {
    consumer_->invalidate(ventas_providers::ventasEstadisticasProvider);
    consumer_->invalidate(notificaciones_providers::notificacionesProvider);
    // Only the register's reload is awaited, so the task ends with it and not with the two
    // invalidated providers. The local keeps the controller at hand during the wait, and nothing
    // of the page is used afterwards.
    auto caja = consumer_->read(caja_controller::cajaControllerProvider.notifier());
    auto recarga = caja->refresh();
    co_await std::move(recarga);
}

void HomeScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

void HomeScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The window may have crossed the limit while the page was hidden, so the width is checked
    // again on each show.
    relayout();
}
