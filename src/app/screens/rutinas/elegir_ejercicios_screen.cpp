/*
 * Lets the user pick several exercises for one day, from the own ones and the catalogue, and
 * closes with the picks as its result. Search text, group chip, taps on cards and provider changes
 * all end in render(), which filters the candidates, reuses or makes their cards and has colocar()
 * lay them out. The selection lives apart from the cards, in a map by key plus a vector with the
 * order of picking. Those two must hold the same keys, and a pick stays selected while the filter
 * hides its card.
 */
#include "screens/rutinas/elegir_ejercicios_screen.h"

#include "core/catalogo/ejercicios.h"
#include "core/navigation/navigator.h"
#include "core/navigation/simple_page.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "providers/rutinas_providers.h"
#include "screens/login/session_guard.h"
#include "screens/rutinas/nuevo_ejercicio_dialog.h"
#include "screens/rutinas/tarjeta_de_ejercicio.h"

#include <QGridLayout>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace elegir_ejercicios_screen {

// The two tables match by position, so a letter added to one needs its partner at the same index
// in the other. Lowercasing first lets capitals match too: "Ñandú" becomes "ñandú" and then
// "nandu".
QString sinAcentos(const QString &texto) {
    static const QString con = QStringLiteral("áéíóúüñ");
    static const QString sin = QStringLiteral("aeiouun");
    QString out = texto.toLower();
    for (QChar &c : out)
        if (const qsizetype i = con.indexOf(c); i >= 0) c = sin[i];
    return out;
}

bool coincide(const QString &nombre, const std::optional<QString> &grupo, const QString &busqueda,
              const std::optional<QString> &filtro) {
    if (filtro && grupo != filtro) return false;
    const QString q = sinAcentos(busqueda.trimmed());
    return q.isEmpty() || sinAcentos(nombre).contains(q);
}

} // namespace elegir_ejercicios_screen

namespace {

constexpr int kAnchoTarjeta = 240;
constexpr int kSeparacion = 12;

std::vector<ChipsDeEleccion::Opcion> opcionesDeGrupo() {
    std::vector<ChipsDeEleccion::Opcion> out{{QStringLiteral("Todos"), std::nullopt}};
    for (const QString &g : ejercicios::grupos()) out.push_back({g, g});
    return out;
}

} // namespace

ElegirEjerciciosScreen::ElegirEjerciciosScreen(int dia, QWidget *parent) : QWidget(parent) {
    // Exists before the field and the chips because their callbacks call render(), which uses it.
    // The first render waits until the end of the constructor, when the widgets it touches are all
    // there.
    consumer_ = new state::Consumer(this, [this] { render(); });
    auto *cuerpo = new QWidget;
    auto *v = new QVBoxLayout(cuerpo);
    v->setContentsMargins(16, 12, 16, 0);
    v->setSpacing(10);
    buscar_ = new AppTextField({.label = QStringLiteral("Buscar ejercicio"), .leadingIcon = QStringLiteral("search")});
    buscar_->setObjectName(QStringLiteral("buscar"));
    connect(buscar_, &AppTextField::textChanged, this, [this](const QString &texto) {
        busqueda_ = texto;
        render();
    });
    v->addWidget(buscar_);
    grupos_ = new ChipsDeEleccion(opcionesDeGrupo(), [this](const std::optional<QString> &grupo) {
        filtro_ = grupo;
        render();
    });
    grupos_->setObjectName(QStringLiteral("grupos"));
    v->addWidget(grupos_);

    grilla_ = new QWidget;
    celdas_ = new QGridLayout(grilla_);
    celdas_->setContentsMargins(0, 4, 0, 16);
    celdas_->setSpacing(kSeparacion);
    area_ = new QScrollArea;
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(true);
    area_->setWidget(grilla_);
    v->addWidget(area_, 1);
    sinResultados_ = new PlainLabel(QStringLiteral("No hay ejercicios con ese nombre."));
    sinResultados_->setObjectName(QStringLiteral("sinResultados"));
    sinResultados_->setAlignment(Qt::AlignCenter);
    sinResultados_->setProperty("role", QStringLiteral("muted"));
    v->addWidget(sinResultados_, 1);

    auto *propio = new QPushButton(QStringLiteral("Ejercicio propio"));
    propio->setObjectName(QStringLiteral("propio"));
    propio->setIcon(material_icons::icon(QStringLiteral("add_a_photo"), palette::ink));
    propio->setIconSize(QSize(20, 20));
    propio->setCursor(Qt::PointingHandCursor);
    propio->setProperty("variant", QStringLiteral("text"));
    connect(propio, &QPushButton::clicked, this, [this] { crearPropio(); });

    agregar_ = FloatingActionButton::extendido(QStringLiteral("check"), QStringLiteral("Agregar"));
    agregar_->setObjectName(QStringLiteral("agregar"));
    connect(agregar_, &QAbstractButton::clicked, this, [this] { cerrarConSeleccion(); });

    auto *page = new SimplePage(QStringLiteral("Ejercicios del día ") + QString::number(dia), cuerpo);
    page->addAction(propio);
    page->setFloatingActionButton(agregar_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

// Follows ordenSeleccion_, so the exercises come out in the order they were picked and not in the
// order of the grid.
std::vector<EjercicioElegido> ElegirEjerciciosScreen::seleccion() const {
    std::vector<EjercicioElegido> out;
    for (const QString &clave : ordenSeleccion_) out.push_back(seleccionados_.value(clave));
    return out;
}

// Cards are kept by key and reused while their exercise is unchanged, so typing in the search does
// not rebuild the grid. If the data under the same key differs, such as a new name for an own
// exercise, the card is replaced.
TarjetaDeEjercicio *ElegirEjerciciosScreen::tarjetaDe(const EjercicioElegido &ejercicio) {
    const QString clave = ejercicio.clave();
    if (TarjetaDeEjercicio *t = hechas_.value(clave); t && t->ejercicio() == ejercicio) return t;
    if (TarjetaDeEjercicio *vieja = hechas_.take(clave)) {
        // render() still walks visibles_ to hide cards after calling this, so the old card must
        // leave it before being deleted or that loop would follow a dangling pointer.
        std::erase(visibles_, vieja);
        delete vieja;
    }
    auto *t = new TarjetaDeEjercicio(ejercicio, [this, ejercicio] { alternar(ejercicio); }, grilla_);
    // Stays hidden until colocar() gives it a cell, so it does not flash at the grid's corner.
    t->hide();
    hechas_.insert(clave, t);
    return t;
}

void ElegirEjerciciosScreen::render() {
    const auto propios = consumer_->watch(rutinas_providers::ejerciciosPropiosProvider);
    std::vector<EjercicioElegido> candidatos;
    // Own exercises come first. While there is no value for them, the catalogue is offered alone.
    if (const auto *lista = propios.valueOrNull())
        for (const EjercicioPropioModel &e : *lista)
            candidatos.push_back({e.nombre, std::nullopt, e.id, e.grupo, e.tieneImagen});
    for (const EjercicioBase &e : ejercicios::catalogo())
        candidatos.push_back({e.nombre(), e.codigo(), std::nullopt, e.grupo(), false});

    std::vector<TarjetaDeEjercicio *> visibles;
    for (const EjercicioElegido &c : candidatos)
        if (elegir_ejercicios_screen::coincide(c.nombre, c.grupo, busqueda_, filtro_)) visibles.push_back(tarjetaDe(c));
    // Only cards that drop out are hidden here; colocar() shows the ones that remain.
    for (TarjetaDeEjercicio *t : visibles_)
        if (std::find(visibles.begin(), visibles.end(), t) == visibles.end()) t->hide();
    visibles_ = std::move(visibles);
    for (TarjetaDeEjercicio *t : visibles_) t->setSeleccionada(seleccionados_.contains(t->ejercicio().clave()));
    // colocar() returns early when the column count is unchanged, and its count is at least 1.
    // Zero forces a new layout, needed because the cards may differ at the same width.
    columnas_ = 0; // placed again
    colocar();

    // The grid and the message take the same place in the column, so exactly one of them is shown.
    area_->setVisible(!visibles_.empty());
    sinResultados_->setVisible(visibles_.empty());
    // Counts the whole selection, including picks that the current filter hides.
    const auto n = ordenSeleccion_.size();
    agregar_->setVisible(n > 0);
    agregar_->setText(QStringLiteral("Agregar ") + QString::number(n));
    agregar_->setAccessibleName(agregar_->text());
    agregar_->adjustSize();
}

void ElegirEjerciciosScreen::colocar() {
    const int ancho = std::max(1, area_->viewport()->width());
    // This is the width divided by 252 and rounded up: 756 gives 3 columns and 757 gives 4. Cards
    // therefore shrink below kAnchoTarjeta rather than grow far past it, and a very narrow view
    // still has one column.
    const int columnas = std::max(1, (ancho + kSeparacion + kAnchoTarjeta - 1) / (kAnchoTarjeta + kSeparacion));
    if (columnas == columnas_) return;
    columnas_ = columnas;
    while (celdas_->count() > 0) delete celdas_->takeAt(0);
    // A QGridLayout keeps its column count after its items are taken out. Going from 4 columns to
    // 3, the empty fourth would otherwise keep its share of the width.
    for (int c = 0; c < celdas_->columnCount(); ++c) celdas_->setColumnStretch(c, 0);
    for (size_t i = 0; i < visibles_.size(); ++i) {
        celdas_->addWidget(visibles_[i], static_cast<int>(i) / columnas, static_cast<int>(i) % columnas);
        visibles_[i]->show();
    }
    for (int c = 0; c < columnas; ++c) celdas_->setColumnStretch(c, 1);
    // The index is that of the first row without cards: 7 cards in 3 columns give 9 / 3 = 3, after
    // rows 0 to 2.
    celdas_->setRowStretch(static_cast<int>((visibles_.size() + columnas - 1) / columnas), 1);
}

void ElegirEjerciciosScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // During this event the layout has not yet resized the scroll area, so its viewport still has
    // the old width. The queued call measures afterwards, and having this as its context drops it
    // if the screen is destroyed first.
    QMetaObject::invokeMethod(this, [this] { colocar(); }, Qt::QueuedConnection);
}

void ElegirEjerciciosScreen::alternar(const EjercicioElegido &ejercicio) {
    const QString clave = ejercicio.clave();
    // remove() tells whether the key was there, so one call both tests and deselects. Map and
    // order vector change together in either branch.
    if (seleccionados_.remove(clave)) {
        std::erase(ordenSeleccion_, clave);
    } else {
        seleccionados_.insert(clave, ejercicio);
        ordenSeleccion_.push_back(clave);
    }
    render();
}

void ElegirEjerciciosScreen::crearPropio() {
    auto *dialog = new NuevoEjercicioDialog(this);
    const QPointer<ElegirEjerciciosScreen> self(this);
    const QPointer<NuevoEjercicioDialog> d(dialog);
    FormDialog::abrir(dialog, [self, d](bool aceptado) {
        // Screen and dialog may each be gone when the answer comes. A cancelled dialog, one that
        // created nothing, or a screen that is no longer current leaves the selection as it was.
        if (!self || !d || !aceptado || !d->creado() || !navigation::isCurrent(self)) return;
        const EjercicioElegido nuevo = *d->creado();
        // A repeated key in ordenSeleccion_ would return the exercise twice and make the count on
        // the button too high.
        if (!self->seleccionados_.contains(nuevo.clave())) {
            self->seleccionados_.insert(nuevo.clave(), nuevo);
            self->ordenSeleccion_.push_back(nuevo.clave());
        }
        // The count on the button rises at once, but the card appears only when the provider's
        // list includes the new exercise.
        self->render();
    });
}

void ElegirEjerciciosScreen::cerrarConSeleccion() {
    if (ordenSeleccion_.empty()) return;
    // The check for the topmost page makes sure that pop() closes this screen and not another. The
    // result is a QVariant holding a std::vector<EjercicioElegido>, so whoever opened the screen
    // must read it back as exactly that type.
    if (Navigator *n = Navigator::of(this); n && n->isTopmost(this)) n->pop(QVariant::fromValue(seleccion()));
}
