/*
 * Shows a list of rows identified by key and keeps their widgets when the list changes. A new list
 * is gathered apart, with its own rows and index, and then swapped in by colocar(), which releases
 * the widgets no longer used. From there one mode puts every row in a box layout, and the other
 * positions rows by hand and builds only those in sight. In that second mode scrolling, resizing,
 * moving and showing all lead back to ubicar(), which makes, places and releases rows and updates
 * the total height.
 */
#include "core/widgets/filas_por_clave.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The row's wish is raised to its minimum hint and then held within its explicit limits, which
// win: a hint of 20, a minimum hint of 30 and a maximum height of 25 give 25.
int altoDeFila(QWidget *fila, int ancho) {
    const int pedido = fila->hasHeightForWidth() ? fila->heightForWidth(ancho) : fila->sizeHint().height();
    return std::clamp(std::max(pedido, fila->minimumSizeHint().height()), fila->minimumHeight(), fila->maximumHeight());
}

// Also true when the focus is on something inside the row, such as a text field.
bool tieneElFoco(QWidget *fila) {
    QWidget *foco = QApplication::focusWidget();
    return foco && (foco == fila || fila->isAncestorOf(foco));
}

} // namespace

// On demand there is no layout at all, because it would compete with the geometry that ubicar()
// sets.
FilasPorClave::FilasPorClave(Construccion construccion, QWidget *parent)
    : QWidget(parent), construccion_(construccion) {
    if (construccion_ == Construccion::aDemanda) return;
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);
    columna_->addStretch(1);
}

// The pointer leads into `filas_` and is good only until colocar() replaces that vector.
const FilasPorClave::Fila *FilasPorClave::anterior(const QString &clave) const {
    const auto it = indice_.constFind(clave);
    return it == indice_.constEnd() ? nullptr : &filas_[size_t(*it)];
}

FilasPorClave::Nuevas FilasPorClave::empezar(qsizetype cantidad) {
    Nuevas nuevas;
    nuevas.filas.reserve(size_t(cantidad));
    nuevas.indice.reserve(cantidad);
    return nuevas;
}

// Gives repeated keys a suffix so that each row has its own entry: three rows with key "a" become
// "a", "a" + 0x1F + "1" and "a" + 0x1F + "2". The same order gives the same keys next time, so
// repeats find their widgets again. Each key must be put in the index before the next one is asked
// for.
QString FilasPorClave::claveLibre(const QString &clave, Nuevas &nuevas) {
    if (!nuevas.indice.contains(clave)) return clave;
    return clave + QChar(0x1F) + QString::number(++nuevas.repetidas[clave]);
}

void FilasPorClave::soltar(QWidget *widget) {
    // It may be inside a call of its own (a click that removed its item): it goes later.
    widget->hide();
    widget->deleteLater();
}

// Swaps in the new list. Rows reused from the old one carry the same widget pointers, and those
// pointers decide what stays.
void FilasPorClave::colocar(Nuevas lista, std::shared_ptr<const void> items, const std::type_info &tipo) {
    std::vector<Fila> &nuevas = lista.filas;
    // Compared before `filas_` is overwritten; with the same widgets in the same order the box
    // layout needs no rebuilding.
    bool mismoOrden = nuevas.size() == filas_.size();
    for (size_t i = 0; mismoOrden && i < nuevas.size(); ++i) mismoOrden = nuevas[i].widget == filas_[i].widget;

    // A set, because a kept widget may now stand at another position.
    QSet<QObject *> quedan;
    for (const Fila &f : nuevas) {
        if (f.widget) quedan.insert(f.widget);
        if (f.divisor) quedan.insert(f.divisor);
    }
    for (const Fila &f : filas_) {
        if (f.widget && !quedan.contains(f.widget)) soltar(f.widget);
        // Dividers are plain frames with no handlers of their own, so they can go at once, unlike
        // rows.
        if (f.divisor && !quedan.contains(f.divisor)) delete f.divisor;
    }
    filas_ = std::move(nuevas);
    indice_ = std::move(lista.indice);
    lista_ = std::move(items);
    tipoDeLista_ = &tipo;
    if (construccion_ == Construccion::aDemanda)
        ubicar();
    else if (!mismoOrden)
        ordenar();
}

void FilasPorClave::ordenar() {
    // The widgets themselves stay; only their places change.
    while (QLayoutItem *item = columna_->takeAt(0)) delete item;
    // Four rows need three dividers. The empty case is apart because the size is unsigned and 0 -
    // 1 would wrap to a huge count.
    const size_t necesarios = filas_.empty() ? 0 : filas_.size() - 1;
    while (divisores_.size() < necesarios) {
        auto *divisor = new QFrame(this);
        divisor->setFrameShape(QFrame::HLine);
        divisores_.push_back(divisor);
    }
    while (divisores_.size() > necesarios) {
        delete divisores_.back();
        divisores_.pop_back();
    }
    for (size_t i = 0; i < filas_.size(); ++i) {
        if (i > 0) {
            columna_->addWidget(divisores_[i - 1]);
            divisores_[i - 1]->show();
        }
        columna_->addWidget(filas_[i].widget);
        filas_[i].widget->show();
    }
    columna_->addStretch(1);
}

// The part of this widget in sight, in its own coordinates. With its top 300 px above the
// viewport's and a viewport 500 px tall, that is 300 to 800. Without a scroll area everything
// counts as in sight.
std::pair<int, int> FilasPorClave::franjaVisible() const {
    if (!area_) return {0, std::numeric_limits<int>::max()};
    QWidget *vista = area_->viewport();
    const int desde = -mapTo(vista, QPoint(0, 0)).y();
    return {desde, desde + std::max(vista->height(), 1)};
}

// One pass from top to bottom: each row is made or released according to the visible strip, and
// `y` advances by its real height or, when it has no widget, by the expected one.
void FilasPorClave::ubicar() {
    // Making, showing and resizing rows can send events that lead back here; the inner call would
    // change rows in the middle of the loop.
    if (ubicando_) return;
    const QScopedValueRollback<bool> enCurso(ubicando_, true);
    // Hidden, nothing is made or released: showing it places the rows.
    const bool visible = isVisible();
    if (visible) seguirDesplazamiento();
    const int ancho = width();

    // Rows not made yet are counted as tall as the made ones are on average.
    qint64 medidos = 0, suma = 0;
    for (const Fila &f : filas_)
        if (f.alto >= 0) {
            ++medidos;
            suma += f.alto;
        }
    // With five rows, two of them measured at 40 and 60, the estimate is 50 and the expected total
    // 100 + 3 * 50 + 4 dividers = 254. Before any is measured, 56 is used.
    const int estimado = medidos ? int(suma / medidos) : 56;
    const qint64 previsto = suma + (qint64(filas_.size()) - medidos) * estimado + std::max<qint64>(qint64(filas_.size()) - 1, 0);

    // A list that became shorter than the place scrolled to shows its end.
    auto [desde, hasta] = franjaVisible();
    // With 254 expected and a strip from 300 to 500, the strip becomes 54 to 254, so the last rows
    // are built instead of none.
    if (hasta > previsto && hasta != std::numeric_limits<int>::max()) {
        const int alto = hasta - desde;
        hasta = int(previsto);
        desde = std::max(0, hasta - alto);
    }

    int y = 0;
    for (size_t i = 0; i < filas_.size(); ++i) {
        Fila &f = filas_[i];
        if (i > 0) y += 1; // the divider
        const int altoPrevisto = f.alto >= 0 ? f.alto : estimado;
        // A row counts when at least part of it overlaps the strip; one that only touches an edge
        // does not.
        const bool enVista = y + altoPrevisto > desde && y < hasta;
        if (visible && enVista && !f.widget) {
            f.widget = crear_(f.item);
            f.widget->setParent(this);
            f.widget->ensurePolished();
        } else if (visible && !enVista && f.widget && !tieneElFoco(f.widget)) {
            // A row with the focus is not released when it scrolls away, so typing in it is not
            // cut off.
            soltar(f.widget);
            f.widget = nullptr;
        }
        if (!f.widget) {
            delete f.divisor;
            f.divisor = nullptr;
            // A released row keeps its measured height, so the rows below do not jump.
            y += altoPrevisto;
            continue;
        }
        // Measured on each pass, as the width or the row's content may have changed; later rows
        // shift by the difference.
        f.alto = altoDeFila(f.widget, ancho);
        f.widget->setGeometry(0, y, ancho, f.alto);
        f.widget->show();
        if (i > 0) {
            if (!f.divisor) {
                f.divisor = new QFrame(this);
                f.divisor->setFrameShape(QFrame::HLine);
            }
            // Drawn in the pixel that was added to `y` before this row.
            f.divisor->setGeometry(0, y - 1, ancho, 1);
            f.divisor->show();
        } else if (f.divisor) {
            // A row that has moved to the top may still carry the divider from its old place.
            delete f.divisor;
            f.divisor = nullptr;
        }
        y += f.alto;
    }
    // Asking for a new layout only when the total changed keeps this from setting itself off again
    // without end.
    if (y != total_) {
        total_ = y;
        updateGeometry();
    }
}

// Finds the nearest scroll area whose viewport holds this widget and listens to it. It is looked
// up again on each visible pass, since the list may have been moved to another parent.
void FilasPorClave::seguirDesplazamiento() {
    QAbstractScrollArea *area = nullptr;
    for (QWidget *w = parentWidget(); w && !area; w = w->parentWidget())
        if (auto *a = qobject_cast<QAbstractScrollArea *>(w); a && a->viewport()->isAncestorOf(this)) area = a;
    if (area == area_) return;
    if (area_) {
        // Drops the old area's connections first; otherwise its scrolling would go on placing rows
        // here.
        area_->verticalScrollBar()->disconnect(this);
        area_->viewport()->removeEventFilter(this);
    }
    area_ = area;
    if (!area_) return;
    connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ubicar(); });
    area_->viewport()->installEventFilter(this);
    // A block above the list that grows or shrinks moves the list inside the scrolled page
    // without scrolling it: the rows in sight change all the same.
    // (The page under the viewport moves when scrolled: the scroll bar already says so.)
    for (QWidget *w = parentWidget(); w && w->parentWidget() && w->parentWidget() != area_->viewport();
         w = w->parentWidget())
        w->installEventFilter(this);
}

bool FilasPorClave::eventFilter(QObject *watched, QEvent *event) {
    const bool cambio = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (area_ && cambio && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // Ancestry is checked when the event comes, not when the filter was installed, so a widget
        // that no longer holds the list is ignored.
        const bool dentro = w->isAncestorOf(this) && area_->viewport()->isAncestorOf(w) &&
                            w->parentWidget() != area_->viewport();
        if (w == area_->viewport() || dentro) ubicar();
    }
    return QWidget::eventFilter(watched, event);
}

bool FilasPorClave::event(QEvent *event) {
    // A row asked for another size (its texts changed), or the list moved: place them again.
    if (construccion_ == Construccion::aDemanda &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Move))
        ubicar();
    return QWidget::event(event);
}

// Another width can change the height of wrapped rows, and with it every position below them.
void FilasPorClave::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (construccion_ == Construccion::aDemanda) ubicar();
}

void FilasPorClave::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (construccion_ == Construccion::aDemanda) ubicar();
}

QSize FilasPorClave::sizeHint() const {
    if (construccion_ != Construccion::aDemanda) return QWidget::sizeHint();
    return {0, total_};
}

// The minimum is the full height too, so a scroll area scrolls the list instead of squeezing it.
QSize FilasPorClave::minimumSizeHint() const {
    if (construccion_ != Construccion::aDemanda) return QWidget::minimumSizeHint();
    return {0, total_};
}

// The maker can be cleared first because an empty list has no row that would call it.
void FilasPorClave::vaciar() {
    crear_ = nullptr;
    colocar({}, nullptr, typeid(void));
}

// In list order. On demand, rows without a widget are skipped, so positions here need not match
// those in the list.
std::vector<QWidget *> FilasPorClave::filas() const {
    std::vector<QWidget *> out;
    out.reserve(filas_.size());
    for (const Fila &f : filas_)
        if (f.widget) out.push_back(f.widget);
    return out;
}

// Null means either an unknown key or a row that has no widget at the moment.
QWidget *FilasPorClave::fila(const QString &clave) const {
    const Fila *f = anterior(clave);
    return f ? f->widget : nullptr;
}
