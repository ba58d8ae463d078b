/*
 * Shows one day's check-ins and draws everything from two choices: dia_, empty while today is
 * shown, and filtro_. clave() joins them into the key of the provider that render() watches, so
 * choosing another day or filter only sets a field and calls renderNow(). The refresh action and
 * the timer keep the key and invalidate its data instead. The list's own states, such as loading
 * and failure, are left to PaginaConEstados; render() adds rows only when that widget hands back a
 * day.
 */
#include "screens/ingresos/ingresos_screen.h"

#include "controllers/auth_controller.h"
#include "core/async/timers.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/cuerpo_de_lista.h"
#include "core/widgets/date_picker.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "screens/ingresos/configuracion_ingreso_screen.h"
#include "screens/ingresos/ingreso_item.h"
#include "screens/login/session_guard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace ingresos_screen {

QString aFechaApi(QDate dia) { return dia.toString(QStringLiteral("yyyy-MM-dd")); }

// The change to local time comes before date(), so the day turns at local midnight: 01:30 UTC on
// the 10th is still the 9th at UTC-3.
QDate hoy() { return async::now().toLocalTime().date(); }

} // namespace ingresos_screen

IngresosScreen::IngresosScreen(QWidget *parent) : QWidget(parent) {
    consumer_ = new state::Consumer(this, [this] { render(); });

    fecha_ = new QPushButton;
    fecha_->setObjectName(QStringLiteral("fecha"));
    fecha_->setProperty("role", QStringLiteral("chip"));
    fecha_->setIcon(material_icons::icon(QStringLiteral("calendar_today"), palette::muted));
    fecha_->setCursor(Qt::PointingHandCursor);
    connect(fecha_, &QPushButton::clicked, this, [this] { elegirFecha(); });
    filtros_ = new ChipsDeEleccion({{QStringLiteral("Todos"), QStringLiteral("todos")},
                                    {QStringLiteral("Avisos"), QStringLiteral("avisos")},
                                    {QStringLiteral("Rechazados"), QStringLiteral("rechazados")}},
                                   [this](const std::optional<QString> &clave) {
                                       filtro_ = clave.value_or(QStringLiteral("todos"));
                                       consumer_->renderNow();
                                   });
    filtros_->setSeleccionada(filtro_);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(fecha_);
    chips->addWidget(filtros_, 1);

    conteos_ = new PlainLabel;
    conteos_->setObjectName(QStringLiteral("conteos"));
    conteos_->setProperty("role", QStringLiteral("muted"));

    lista_ = new PaginaConEstados(
        {.vacio = QStringLiteral("No hay ingresos para mostrar."),
         .error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar los ingresos."); },
         .alRecargar = PaginaConEstados::AlRecargar::conservar});

    const auto cuerpo = cuerpo_de_lista::nuevo(lista_);
    cuerpo.cabecera->addLayout(chips);
    cuerpo.cabecera->addWidget(conteos_);

    auto *refresh = new RefreshAction(this, [this] { return refrescar(); });
    refresh->setObjectName(QStringLiteral("actualizar"));
    configurar_ = new IconButton(QStringLiteral("settings"), Qt::white, QStringLiteral("Configurar ingresos y tablets"));
    configurar_->setObjectName(QStringLiteral("configurar"));
    connect(configurar_, &QAbstractButton::clicked, this, [this] {
        // Without a Navigator around the screen the press does nothing.
        if (Navigator *n = Navigator::of(this)) n->push(new ConfiguracionIngresoScreen);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Ingresos"), cuerpo.widget,
                                      {.section = AppSection::ingresos, .actions = {refresh, configurar_}}));

    // Live list: today's key is asked again every 20 s while today is shown.
    timer_ = async::periodic(20s, [this] {
        // The timer keeps running while a past day is shown and simply skips its turn. The key is
        // built at each tick, so it follows the filter chosen since the last one.
        if (!dia_) consumer_->invalidate(ingresos_providers::ingresosDelDiaProvider(clave()));
    });
    // The first render has to wait until here, because render() writes to the chips, the counts,
    // the settings button and the list without testing them.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

// Defined here because the header only declares TimerHandle, and the unique_ptr needs the full
// type to delete it.
IngresosScreen::~IngresosScreen() = default;

IngresosClave IngresosScreen::clave() const {
    // Today travels as no date at all, so its key does not change at midnight. With the filter
    // "avisos", 5 March 2024 gives {"2024-03-05", "avisos"} and today gives {nullopt, "avisos"}.
    return {dia_ ? std::optional<QString>(ingresos_screen::aFechaApi(*dia_)) : std::nullopt, filtro_};
}

void IngresosScreen::elegirDia(std::optional<QDate> dia) {
    const QDate hoy = ingresos_screen::hoy();
    // Today picked by its date must become "no day": kept as a date, it would miss the periodic
    // refresh and its rows would be built with hoy = false.
    if (dia && ingresos_screen::aFechaApi(*dia) == ingresos_screen::aFechaApi(hoy)) dia.reset();
    dia_ = dia;
    consumer_->renderNow();
}

void IngresosScreen::elegirFecha() {
    const QDate hoy = ingresos_screen::hoy();
    const QPointer<IngresosScreen> self(this);
    // The choice runs from 1 January three years back up to today; in 2025 it starts at 1 January
    // 2022. The answer comes through a callback, so the screen is tested first, and a cancelled
    // picker leaves the shown day as it was.
    date_picker::abrir(this, dia_.value_or(hoy), QDate(hoy.year() - 3, 1, 1), hoy, [self](std::optional<QDate> dia) {
        if (self && dia) self->elegirDia(*dia);
    });
}

async::Task<void> IngresosScreen::refrescar() {
    // The provider is fixed once, so the invalidation and the wait concern the same key even if
    // the day or filter changes meanwhile.
    const auto proveedor = ingresos_providers::ingresosDelDiaProvider(clave());
    consumer_->invalidate(proveedor);
    // Read after the invalidation, so that the wait is for the new load. Nothing of the screen is
    // used after the wait.
    auto lista = consumer_->read(proveedor.future());
    try {
        co_await std::move(lista);
    } catch (...) {
        // The list shows the failure itself.
    }
}

void IngresosScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    // Three tests in turn: the session has a value, it holds a user, and that user has a role.
    // Until all hold, the button stays hidden.
    configurar_->setVisible(user && *user && (*user)->hasRole());

    fecha_->setText(dia_ ? dia_->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("Hoy"));
    filtros_->setSeleccionada(filtro_);

    // The key is built anew on each render, which is how a changed day or filter reaches the list.
    const auto estado = consumer_->watch(ingresos_providers::ingresosDelDiaProvider(clave()));
    // The totals come with the day's data and are not counted from the rows. Without a value the
    // line is hidden, so no old totals remain.
    if (const auto *dia = estado.valueOrNull()) {
        conteos_->setText(QStringLiteral("%1 aprobados · %2 rechazados · %3 a mano")
                              .arg(dia->aprobados)
                              .arg(dia->rechazados)
                              .arg(dia->manuales));
        conteos_->setVisible(true);
    } else {
        conteos_->setVisible(false);
    }

    const auto *dia = lista_->mostrar(estado);
    if (!dia) return;
    std::vector<IngresoItem::Contenido> filas;
    filas.reserve(dia->data.size());
    const bool hoy = !dia_;
    for (const IngresoModel &i : dia->data) filas.push_back({i, hoy});
    auto repository = consumer_->read(ingresos_providers::ingresosRepositoryProvider);
    // The check-in's id identifies a row. The factory holds its own share of the repository, so it
    // does not depend on this call's locals.
    lista_->mostrarFilas(
        filas, [](const IngresoItem::Contenido &c) { return c.ingreso.id; },
        [repository](const IngresoItem::Contenido &c) { return new IngresoItem(c, repository); });
}
