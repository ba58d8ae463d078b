/*
 * Draws one member's change log from the provider keyed by that member's id, and draws it again
 * whenever the watched state changes. The constructor hands render() to the consumer but asks for
 * the first run only once lista_ exists, because render() writes straight into it. From then on
 * the provider's state goes to lista_, and rows are built only when it gives back a page.
 */
#include "screens/socios/socio_historial_screen.h"

#include "core/navigation/app_scaffold.h"
#include "core/state/state.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/pagina_con_estados.h"
#include "providers/socios_providers.h"
#include "screens/login/session_guard.h"
#include "screens/registro/detalle_de_cambio.h"

#include <QVBoxLayout>

SocioHistorialScreen::SocioHistorialScreen(QString socioId, QWidget *parent)
    : QWidget(parent), socioId_(std::move(socioId)) {
    consumer_ = new state::Consumer(this, [this] { render(); });
    lista_ = new PaginaConEstados(
        {.vacio = QStringLiteral("Todavía no hay cambios."),
         .error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar el registro."); },
         .anchoMaximo = 720,
         .margenes = QMargins(0, 8, 0, 8)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Registro de cambios"), lista_));
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void SocioHistorialScreen::render() {
    const auto estado = consumer_->watch(socios_providers::socioHistorialProvider(socioId_));
    const auto *pagina = lista_->mostrar(estado);
    if (!pagina) return;
    // Entries have no id: the row of a position is made again when its entry changed.
    std::vector<std::pair<int, SocioCambioModel>> filas;
    // The position serves as the key, so a new entry N before A and B turns (0,A),(1,B) into
    // (0,N),(1,A),(2,B), and the rows at 0 and 1 now hold different entries.
    for (const SocioCambioModel &c : pagina->data) filas.emplace_back(static_cast<int>(filas.size()), c);
    lista_->mostrarFilas(filas, [](const auto &f) { return QString::number(f.first); },
                         [](const std::pair<int, SocioCambioModel> &f) {
                             const SocioCambioModel &c = f.second;
                             // A change that carries no user name is credited to "Sistema".
                             const QString quien = c.userNombre.value_or(QStringLiteral("Sistema")) + QStringLiteral(" · ") +
                                                   registro_cambios_screen::fechaDeCambio(c.createdAt);
                             auto *tile = new ListTile(nullptr, quien, registro_cambios_screen::detalleDeCambio(c), nullptr);
                             return tile;
                         });
}
