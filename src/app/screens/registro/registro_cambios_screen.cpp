/*
 * Shows the change log as a filtered list that grows page by page. The first load, a filter
 * choice, the retry buttons, "Cargar más" and the refresh action go through cargar, which numbers
 * the request, marks the page as loading and starts pedir. When the answer arrives, pedir compares
 * its number with the latest one, stores entries and paging state, and wakes refrescar if it
 * waits. mostrar draws from the members alone, so a change to them becomes visible only after
 * calling it.
 */
#include "screens/registro/registro_cambios_screen.h"

#include "core/navigation/app_scaffold.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/botones.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "providers/ingresos_providers.h"
#include "screens/login/session_guard.h"
#include "screens/registro/detalle_de_cambio.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The second text is the "entidad" value the request is filtered by; a null pointer becomes an
// empty optional, meaning no filter.
std::vector<ChipsDeEleccion::Opcion> filtrosDeRegistro() {
    const auto f = [](const char *etiqueta, const char *clave) {
        return ChipsDeEleccion::Opcion{QString::fromUtf8(etiqueta),
                                       clave ? std::optional<QString>(QString::fromUtf8(clave)) : std::nullopt};
    };
    return {f("Todos", nullptr),        f("Socios", "socio"),       f("Fichas", "ficha"),
            f("Asignaciones", "membresia"), f("Servicios", "servicio"), f("Artículos", "articulo"),
            f("Ventas", "venta"),       f("Empleados", "empleado"), f("Ingresos a mano", "ingreso"),
            f("Configuración", "configuracion"), f("Tablets", "tablet")};
}

// An entry without a user is signed "Sistema". When the entry names its subject, that name takes
// the first line of the subtitle, above the description.
QWidget *filaDeRegistro(const SocioCambioModel &c) {
    const QString titulo = c.userNombre.value_or(QStringLiteral("Sistema")) + QStringLiteral(" · ") +
                           registro_cambios_screen::fechaDeCambio(c.createdAt);
    QString subtitulo = registro_cambios_screen::detalleDeCambio(c);
    if (c.sujetoNombre) subtitulo = *c.sujetoNombre + QStringLiteral("\n") + subtitulo;
    return new ListTile(nullptr, titulo, subtitulo, nullptr);
}

} // namespace

RegistroCambiosScreen::RegistroCambiosScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("registroCambiosScreen"));
    auto *cuerpo = new QWidget;
    auto *columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(16, 16, 16, 0);
    columna->setSpacing(12);
    // The chip only reports the choice; the selection shown is set by mostrar from entidad_.
    chips_ = new ChipsDeEleccion(filtrosDeRegistro(), [this](const std::optional<QString> &e) { elegir(e); });
    columna->addWidget(chips_);

    caras_ = new QStackedWidget;
    // Without entries: the spinner, or the message (80 below the top) with "Reintentar".
    caraVacia_ = new QWidget;
    auto *vacia = new QVBoxLayout(caraVacia_);
    vacia->setContentsMargins(0, 0, 0, 0);
    vacia->setSpacing(0);
    spinner_ = new QWidget;
    spinner_->setObjectName(QStringLiteral("cargando"));
    auto *centro = new QGridLayout(spinner_);
    centro->addWidget(new BusySpinner(palette::primary, 36, 4), 0, 0, Qt::AlignCenter);
    vacia->addWidget(spinner_, 1);
    vacia->addSpacing(80);
    mensaje_ = new PlainLabel;
    mensaje_->setObjectName(QStringLiteral("mensaje"));
    mensaje_->setAlignment(Qt::AlignCenter);
    mensaje_->setWordWrap(true);
    vacia->addWidget(mensaje_);
    vacia->addSpacing(12);
    reintentar_ = botones::nuevo(QStringLiteral("Reintentar"), QStringLiteral("reintentar"));
    // Shown only without entries, so it asks for the first page again.
    connect(reintentar_, &QPushButton::clicked, this, [this] { cargar(); });
    vacia->addWidget(reintentar_, 0, Qt::AlignHCenter);
    vacia->addStretch(1);
    caras_->addWidget(caraVacia_);

    // With entries: the rows and the closing row.
    auto *lista = new QScrollArea;
    lista->setWidgetResizable(true);
    lista->setFrameShape(QFrame::NoFrame);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *contenido = new QWidget;
    auto *filasColumna = new QVBoxLayout(contenido);
    filasColumna->setContentsMargins(0, 0, 0, 16);
    filasColumna->setSpacing(0);
    // "Cargar más" makes the log long: only the entries in sight have rows.
    filas_ = new FilasPorClave(FilasPorClave::Construccion::aDemanda);
    filas_->setObjectName(QStringLiteral("filas"));
    filasColumna->addWidget(filas_);
    cierre_ = new QWidget;
    auto *cierre = new QHBoxLayout(cierre_);
    cierre->setContentsMargins(0, 8, 0, 8);
    cargandoMas_ = new BusySpinner(palette::primary, 24, 3);
    cargandoMas_->setObjectName(QStringLiteral("cargandoMas"));
    cierre->addWidget(cargandoMas_, 0, Qt::AlignCenter);
    cargarMas_ = botones::nuevo(QStringLiteral("Cargar más"), QStringLiteral("cargarMas"));
    // Also the retry after a failed page: ultimaPagina_ moves only on success, so the same page is
    // asked for again.
    connect(cargarMas_, &QPushButton::clicked, this, [this] { cargar(false); });
    cierre->addWidget(cargarMas_, 0, Qt::AlignCenter);
    filasColumna->addWidget(cierre_);
    filasColumna->addStretch(1);
    lista->setWidget(contenido);
    // Added second, after caraVacia_, because mostrar selects this face by index 1.
    caras_->addWidget(lista);
    columna->addWidget(caras_, 1);

    auto *refresh = new RefreshAction(this, [this] { return refrescar(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new AppScaffold(QStringLiteral("Registro de cambios"), cuerpo, {.section = AppSection::registro, .actions = {refresh}}));

    // The callback is empty because the page draws itself through mostrar; the consumer serves the
    // sign-out guard.
    consumer_ = new state::Consumer(this, [] {});
    session_guard::returnToLoginOnSignOut(this, consumer_);
    // Comes last because cargar calls mostrar at once, and that uses the widgets created above.
    cargar();
}

void RegistroCambiosScreen::elegir(const std::optional<QString> &entidad) {
    entidad_ = entidad;
    // Entries of the former filter go before the load, so the spinner face appears. A refresh does
    // not clear them and keeps the old rows in sight until its answer arrives.
    entradas_.clear();
    cargar();
}

void RegistroCambiosScreen::cargar(bool reiniciar) {
    // The number identifies this request. If a filter change raises contador_ from 1 to 2, the
    // answer that carries 1 is recognised as old.
    const int ticket = ++contador_;
    cargando_ = true;
    error_ = false;
    mostrar();
    // With page 3 as the last one loaded, "Cargar más" asks for 4.
    const int pagina = reiniciar ? 1 : static_cast<int>(ultimaPagina_) + 1;
    async::detach(pedir(QPointer<RegistroCambiosScreen>(this), ticket, entidad_, pagina, reiniciar));
}

// Static, with its arguments held by value, because the page may be destroyed while the request
// runs; after the wait it is reached only through self.
async::Task<void> RegistroCambiosScreen::pedir(QPointer<RegistroCambiosScreen> self, int ticket,
                                               std::optional<QString> entidad, int pagina, bool reiniciar) {
    std::optional<PaginatedResponse<SocioCambioModel>> respuesta;
    try {
        auto repositorio = state::container().read(ingresos_providers::ingresosRepositoryProvider);
        auto pedido = repositorio->auditoria(entidad, pagina);
        respuesta = co_await std::move(pedido);
    } catch (...) {
        qWarning().noquote() << "Registro de cambios:" << async::describe(std::current_exception());
        // A failure becomes an empty answer and is judged below, after the ticket test, so the
        // failure of an old request shows no error.
        respuesta.reset();
    }
    // Must precede any use of the page's members.
    if (!self) co_return;
    // An old answer leaves cargando_ and the entries alone: they belong to the newer request,
    // which may still be running.
    if (self->contador_ != ticket) {
        ++self->descartadas_;
        co_return;
    }
    if (respuesta) {
        // Cleared only once a good answer is here, so a failed refresh keeps the rows already
        // loaded.
        if (reiniciar) self->entradas_.clear();
        for (SocioCambioModel &c : respuesta->data) self->entradas_.push_back(std::move(c));
        self->ultimaPagina_ = respuesta->currentPage;
        // Page 2 of 5 leaves more to load; page 5 of 5 does not.
        self->hayMas_ = respuesta->currentPage < respuesta->lastPage;
    } else {
        self->error_ = true;
    }
    // Has to be false before the waiters are notified, since refrescar tests it again on waking
    // and would otherwise wait on.
    self->cargando_ = false;
    self->mostrar();
    self->cargaTerminada_.notifyAll();
}

RegistroCambiosScreen::~RegistroCambiosScreen() { cargaTerminada_.notifyAll(); }

async::Task<void> RegistroCambiosScreen::refrescar() {
    cargar();
    // The page may be gone after a wait, so the loop tests this pointer before it reads cargando_.
    // If another load replaces this one meanwhile, cargando_ stays true and the wait covers the
    // newer load too.
    const QPointer<RegistroCambiosScreen> self(this);
    // The refresh mark turns until the latest load ends (or the page goes).
    while (self && self->cargando_) co_await self->cargaTerminada_.wait();
}

void RegistroCambiosScreen::mostrar() {
    chips_->setSeleccionada(entidad_);
    // Without entries there are three cases: loading shows the spinner, a failure shows its
    // message with the retry button, and an empty log shows only its message.
    if (entradas_.empty()) {
        filas_->vaciar();
        caras_->setCurrentWidget(caraVacia_);
        spinner_->setVisible(cargando_);
        mensaje_->setVisible(!cargando_);
        mensaje_->setText(error_ ? QStringLiteral("No pudimos cargar el registro.") : QStringLiteral("Todavía no hay cambios."));
        reintentar_->setVisible(!cargando_ && error_);
        return;
    }
    // Entries have no id: a row is kept by its position and made again when its entry changed.
    std::vector<std::pair<int, SocioCambioModel>> posiciones;
    posiciones.reserve(entradas_.size());
    // The size before each insertion is the position, so entries count from 0. A further page
    // leaves earlier positions unchanged and their rows can stay; a new entry at the top after a
    // refresh shifts the others, so rows whose entry differs are rebuilt.
    for (const SocioCambioModel &c : entradas_) posiciones.emplace_back(static_cast<int>(posiciones.size()), c);
    filas_->mostrar(posiciones, [](const auto &p) { return QString::number(p.first); },
                    [](const std::pair<int, SocioCambioModel> &p) { return filaDeRegistro(p.second); });
    caras_->setCurrentIndex(1);
    // After the last page the closing row disappears, unless an error needs its retry button.
    cierre_->setVisible(hayMas_ || error_);
    cargandoMas_->setVisible(cargando_);
    cargarMas_->setVisible(!cargando_);
    cargarMas_->setText(error_ ? QStringLiteral("Reintentar") : QStringLiteral("Cargar más"));
}
