/*
 * Edits a routine held in edicion_ and sends it whole when saved. Changes to days and exercises go
 * to edicion_ first and then through render(), which redraws the chips, cards and labels from it;
 * texts typed in a card are copied in without a render. The name, goal and general notes live in
 * their own fields until guardar() reads them. Saving runs from guardar() to enviar(), and ends
 * either in terminar(), which reopens the form with a message, or by closing the page with the
 * saved routine.
 */
#include "screens/rutinas/rutina_form_screen.h"

#include "controllers/escrituras_del_gimnasio.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/navigator.h"
#include "core/navigation/simple_page.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "providers/rutinas_providers.h"
#include "screens/rutinas/mensaje_de_falla.h"
#include "screens/login/session_guard.h"
#include "screens/rutinas/elegir_ejercicios_screen.h"
#include "screens/rutinas/rutina_item_card.h"
#include "screens/socios/campo_de_texto.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *botonDeDia(const QString &texto, const QString &nombre, const QString &icono = {}) {
    auto *b = new QPushButton(texto);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    if (!icono.isEmpty()) {
        b->setIcon(material_icons::icon(icono, palette::primary));
        b->setIconSize(QSize(18, 18));
    }
    return b;
}

} // namespace

// edicion_ is built from the member rutina_, because the parameter has already been moved from.
// This relies on rutina_ being declared before edicion_ in the class.
RutinaFormScreen::RutinaFormScreen(QString socioId, std::optional<RutinaModel> rutina, QWidget *parent)
    : QWidget(parent), socioId_(std::move(socioId)), rutina_(std::move(rutina)),
      edicion_(rutina_ ? EdicionDeRutina(*rutina_) : EdicionDeRutina()) {
    auto *centrada = new ColumnaCentrada(760, 16);
    QVBoxLayout *columna = centrada->column();
    columna->setSpacing(12);

    nombre_ = new AppTextField({.label = QStringLiteral("Nombre de la rutina"), .inputAction = AppTextField::InputAction::Next});
    nombre_->setObjectName(QStringLiteral("nombre"));
    objetivo_ = new AppTextField({.label = QStringLiteral("Objetivo (opcional)"),
                                  .inputAction = AppTextField::InputAction::Next,
                                  .hint = QStringLiteral("Por ejemplo: bajar de peso, fuerza, rehabilitación")});
    objetivo_->setObjectName(QStringLiteral("objetivo"));
    notas_ = new CampoDeTexto(QStringLiteral("Indicaciones generales (opcional)"), 2);
    notas_->setObjectName(QStringLiteral("notas"));
    notas_->area()->setPlaceholderText(QStringLiteral("Por ejemplo: 10 minutos de bici para entrar en calor"));
    // These fields are filled only here; render() leaves them alone, so changing days does not
    // lose what was typed.
    if (rutina_) {
        nombre_->setText(rutina_->nombre);
        objetivo_->setText(rutina_->objetivo.value_or(QString()));
        notas_->setText(rutina_->notas.value_or(QString()));
    }
    columna->addWidget(nombre_);
    columna->addWidget(objetivo_);
    columna->addWidget(notas_);

    dias_ = new QWidget;
    dias_->setObjectName(QStringLiteral("dias"));
    filaDias_ = new FlowLayout(dias_, 8);
    filaDias_->setContentsMargins(0, 8, 0, 0);
    columna->addWidget(dias_);

    tarjetas_ = new FilasPorClave;
    columna->addWidget(tarjetas_);
    sinEjercicios_ = new PlainLabel(QStringLiteral("Este día todavía no tiene ejercicios."));
    sinEjercicios_->setObjectName(QStringLiteral("sinEjercicios"));
    sinEjercicios_->setProperty("role", QStringLiteral("muted"));
    sinEjercicios_->setAlignment(Qt::AlignCenter);
    sinEjercicios_->setContentsMargins(0, 16, 0, 16);
    columna->addWidget(sinEjercicios_);

    auto *acciones = new QHBoxLayout;
    agregar_ = botonDeDia(QString(), QStringLiteral("agregarEjercicios"), QStringLiteral("add"));
    agregar_->setProperty("variant", QStringLiteral("outlined"));
    connect(agregar_, &QPushButton::clicked, this, [this] { agregar(); });
    quitarDia_ = botonDeDia(QString(), QStringLiteral("quitarDia"));
    quitarDia_->setProperty("variant", QStringLiteral("text"));
    // This can render at once: the button outlives a render, which only changes its text and
    // visibility.
    connect(quitarDia_, &QPushButton::clicked, this, [this] {
        edicion_.quitarDia();
        render();
    });
    acciones->addWidget(agregar_);
    acciones->addWidget(quitarDia_);
    acciones->addStretch(1);
    columna->addLayout(acciones);

    error_ = new PlainLabel;
    error_->setObjectName(QStringLiteral("error"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #E0505F; font-size: 14px;"));
    error_->hide();
    columna->addWidget(error_);

    guardar_ = FloatingActionButton::extendido(QStringLiteral("save"), QStringLiteral("Guardar rutina"));
    guardar_->setObjectName(QStringLiteral("guardar"));
    connect(guardar_, &QAbstractButton::clicked, this, [this] { guardar(); });

    auto *page = new SimplePage(rutina_ ? QStringLiteral("Editar rutina") : QStringLiteral("Nueva rutina"), centrada,
                                SimplePage::Body::scrolling);
    page->setFloatingActionButton(guardar_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // Gives the chips, cards and the two blank buttons above their first contents.
    render();
    session_guard::returnToLoginOnSignOut(this, new state::Consumer(this, {}));
}

// Rebuilds the row of chips from nothing. The old chips are deleted on the spot, so a chip's own
// click handler must not call this directly.
void RutinaFormScreen::mostrarDias() {
    // takeAt() hands over the layout item but not its widget, so both are deleted, the widget
    // first because it is reached through the item.
    while (QLayoutItem *item = filaDias_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Days count from 1. The second day with five exercises reads "Día 2 (5)".
    for (int n = 1; n <= edicion_.cantidadDias(); ++n) {
        auto *chip = botonDeDia(QStringLiteral("Día %1 (%2)").arg(n).arg(edicion_.cantidadDelDia(n)), QStringLiteral("dia"));
        chip->setProperty("role", QStringLiteral("chip"));
        chip->setCheckable(true);
        // A checkable button flips itself when clicked, so tapping the selected day would untick
        // it; the render that follows ticks it again.
        chip->setChecked(n == edicion_.diaSeleccionado());
        connect(chip, &QPushButton::clicked, this, [this, n] {
            edicion_.seleccionar(n);
            // A turn later: the chip that was tapped is released by the new render.
            QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
        });
        filaDias_->addWidget(chip);
    }
    // At the limit the chip for another day is left out, so otroDia() cannot be reached from here.
    if (edicion_.cantidadDias() < EdicionDeRutina::kMaximoDias) {
        auto *otro = botonDeDia(QStringLiteral("Otro día"), QStringLiteral("otroDia"), QStringLiteral("add"));
        otro->setProperty("role", QStringLiteral("chip"));
        connect(otro, &QPushButton::clicked, this, [this] {
            edicion_.otroDia();
            // Queued for the same reason as in the day chips: mostrarDias() deletes this button
            // too.
            QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
        });
        filaDias_->addWidget(otro);
    }
}

// Brings the widgets in line with edicion_. Call it after each change to the days or to which
// exercises they hold and in what order.
void RutinaFormScreen::render() {
    mostrarDias();
    const auto delDia = edicion_.delDia();
    // What the cards call back with. Moving keeps the entry's serial, the key of its row, and
    // renders at once. Removing drops that key, so its render waits until the card's click handler
    // has returned. Editing does not render, which leaves the fields undisturbed while someone
    // types.
    const RutinaItemCard::Acciones acciones{
        .mover = [this](int serial, int paso) {
            edicion_.mover(serial, paso);
            render();
        },
        .quitar = [this](int serial) {
            edicion_.quitar(serial);
            QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
        },
        .editar = [this](const BorradorDeEjercicio &campos) {
            // The entry is looked up by serial and may no longer exist. Only the five typed texts
            // are copied; the exercise itself and its place stay as edicion_ has them.
            if (BorradorDeEjercicio *b = edicion_.item(campos.serial)) {
                b->series = campos.series;
                b->repeticiones = campos.repeticiones;
                b->peso = campos.peso;
                b->descanso = campos.descanso;
                b->notas = campos.notas;
            }
        }};
    // Rows are matched by serial, not by position, so a card goes with its entry when the order
    // changes. The last function does nothing because a card's fields already hold the latest
    // texts.
    tarjetas_->mostrar(
        delDia, [](const BorradorDeEjercicio *b) { return QString::number(b->serial); },
        [acciones](const BorradorDeEjercicio *b) { return new RutinaItemCard(*b, acciones); },
        [](RutinaItemCard *, const BorradorDeEjercicio *) {});
    const auto filas = tarjetas_->filas();
    // Repeated on each render, since a move, an addition or a removal can change which card is
    // first or last. A lone card is both, so it gets neither arrow. The cast holds because the
    // rows are made as RutinaItemCard just above.
    for (size_t i = 0; i < filas.size(); ++i)
        static_cast<RutinaItemCard *>(filas[i])->setLugar(i == 0, i + 1 == filas.size());
    tarjetas_->setVisible(!delDia.empty());
    sinEjercicios_->setVisible(delDia.empty());

    const QString dia = QString::number(edicion_.diaSeleccionado());
    agregar_->setText(QStringLiteral("Agregar ejercicios al día ") + dia);
    quitarDia_->setText(QStringLiteral("Quitar día ") + dia);
    // The only day left cannot be removed.
    quitarDia_->setVisible(edicion_.cantidadDias() > 1);
}

void RutinaFormScreen::agregar() {
    Navigator *n = Navigator::of(this);
    if (!n) return;
    // The form may be gone by the time the chooser closes; the pointer then reads as null and the
    // result is dropped.
    const QPointer<RutinaFormScreen> self(this);
    navigation::pushConResultado(n, new ElegirEjerciciosScreen(edicion_.diaSeleccionado()), this,
                                 [self](const QVariant &resultado) {
                                     // A page closed without a selection gives a result of another
                                     // kind, and the form stays as it was.
                                     if (!self || !resultado.canConvert<std::vector<EjercicioElegido>>()) return;
                                     self->edicion_.agregar(resultado.value<std::vector<EjercicioElegido>>());
                                     self->render();
                                 });
}

void RutinaFormScreen::guardar() {
    if (guardando_) return;
    // Checked before guardando_ is set, so a form with a problem shows it and can be saved again
    // straight away.
    if (const auto problema = EdicionDeRutina::problema(nombre_->text(), edicion_)) {
        terminar(*problema);
        return;
    }
    guardando_ = true;
    guardar_->setOcupado(true);
    error_->hide();
    // The body is built now, before the wait, so anything typed while the save is under way is not
    // part of it.
    async::detach(enviar(edicion_.cuerpo(nombre_->text(), objetivo_->text(), notas_->text())));
}

async::Task<void> RutinaFormScreen::enviar(OrderedJson cuerpo) {
    auto alive = async::guard(this);
    // Copied into the coroutine, so the ids remain valid for the request even if the form is
    // destroyed meanwhile.
    const QString socioId = socioId_;
    // An id means that routine is being edited; none means a new one is created.
    const std::optional<QString> rutinaId = rutina_ ? std::optional<QString>(rutina_->id) : std::nullopt;
    std::optional<RutinaModel> guardada;
    QString falla;
    try {
        auto pedido = escrituras_del_gimnasio::guardarRutina(
            state::container().read(rutinas_providers::rutinasRepositoryProvider), socioId, rutinaId, std::move(cuerpo));
        guardada = co_await std::move(pedido);
    } catch (...) {
        falla = rutinas_falla::mensajeDeFalla(std::current_exception(), QStringLiteral("No pudimos guardar la rutina."));
    }
    if (!alive) co_return;
    // Still empty only if the call threw, in which case `falla` holds the message.
    if (!guardada) {
        terminar(falla);
        co_return;
    }
    // Saved: nothing more is sent from this form.
    guardar_->setOcupado(false);
    // guardando_ is left true as well, so a further call to guardar() returns at once.
    guardar_->setEnabled(false);
    cierre_de_formulario::cerrar(this, QStringLiteral("Rutina guardada"), QVariant::fromValue(*guardada));
}

// Makes the form usable again after a failed check or a failed save, with everything typed still
// in place.
void RutinaFormScreen::terminar(const QString &error) {
    guardando_ = false;
    guardar_->setOcupado(false);
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
}
