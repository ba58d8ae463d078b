/*
 * Searches articles while the user types and hands the chosen one to the owner's callback. Typing
 * starts a delayed search, Enter searches at once and takes the first result, and a click takes
 * the row clicked; both choices end in seleccionar, which also resets the field. Searches run as
 * coroutines that hold a guarded pointer and a number, so an answer that arrives for a destroyed
 * field or an older search is dropped. mostrarResultados rebuilds the rows from resultados_ and
 * must follow each change to it.
 */
#include "screens/ventas/articulo_search_field.h"

#include "core/async/tasks.h"
#include "core/formato/dinero.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/cuerpo_desplazable.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "providers/articulos_providers.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

// Each keystroke starts this wait anew: three letters typed 100 ms apart cause one search, 350 ms
// after the last.
constexpr auto esperaTipeo = 350ms;
constexpr int altoMaximoResultados = 240;

// One result: title, price subtitle, add icon; a click chooses it.
class FilaResultado : public QWidget {
public:
    FilaResultado(const ArticuloModel &articulo, std::function<void()> onClick, QWidget *parent)
        : QWidget(parent), onClick_(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 8, 6);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto *titulo = new PlainLabel(articulo.descripcion, this);
        titulo->setObjectName(QStringLiteral("titulo"));
        // The price (green and bold while a promotion is in force), then the stock.
        auto *precio = new PlainLabel(ArticuloSearchField::precioDe(articulo), this);
        precio->setObjectName(QStringLiteral("precio"));
        if (articulo.promocionVigente)
            precio->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(palette::statusGreen.name()));
        else
            precio->setProperty("role", QStringLiteral("muted"));
        auto *stock = new PlainLabel(ArticuloSearchField::stockDe(articulo), this);
        stock->setObjectName(QStringLiteral("stock"));
        stock->setProperty("role", QStringLiteral("muted"));
        stock->setVisible(!stock->text().isEmpty());
        auto *subtitulo = new QHBoxLayout;
        subtitulo->setSpacing(0);
        subtitulo->addWidget(precio);
        subtitulo->addWidget(stock);
        subtitulo->addStretch(1);
        textos->addWidget(titulo);
        textos->addLayout(subtitulo);
        row->addLayout(textos, 1);
        auto *icono = new PlainLabel(this);
        icono->setPixmap(material_icons::icon(QStringLiteral("add_circle"), palette::primary).pixmap(22, 22));
        row->addWidget(icono);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        // A press that is dragged off the row and released outside does not choose it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
    }

private:
    std::function<void()> onClick_;
};

} // namespace

// The box of the result list: it asks for the height of its rows (at most 240); in the compact
// layout it takes less when its parent leaves less, never less than its first row.
class ArticuloSearchField::CajaDeResultados : public QFrame {
public:
    using QFrame::QFrame;
    // The layout reads both heights through the size hints, so it has to be told that they
    // changed.
    void setAltos(int alto, int minimo) {
        alto_ = alto;
        minimo_ = minimo;
        updateGeometry();
    }
    QSize sizeHint() const override { return {QFrame::sizeHint().width(), alto_}; }
    QSize minimumSizeHint() const override { return {QFrame::minimumSizeHint().width(), minimo_}; }

private:
    int alto_ = 0;
    int minimo_ = 0;
};

ArticuloSearchField::ArticuloSearchField(OnSeleccionado onSeleccionado, bool compacto, QWidget *focusNode,
                                         QWidget *parent)
    : QWidget(parent), onSeleccionado_(std::move(onSeleccionado)), compacto_(compacto), focusNode_(focusNode) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);

    spinner_ = new BusySpinner(palette::primary, 18, 2);
    campo_ = new AppTextField({.label = QStringLiteral("Buscar artículo por descripción o código..."),
                               .suffix = spinner_,
                               .leadingIcon = QStringLiteral("search")},
                              this);
    campo_->setObjectName(QStringLiteral("buscarArticulo"));
    spinner_->hide(); // shown while a search runs
    col->addWidget(campo_);

    caja_ = new CajaDeResultados(this);
    caja_->setObjectName(QStringLiteral("resultados"));
    caja_->setStyleSheet(QStringLiteral("QFrame#resultados { border: 1px solid %1; border-radius: 12px; background: white; }")
                             .arg(palette::hairline.name()));
    auto *cajaLayout = new QVBoxLayout(caja_);
    cajaLayout->setContentsMargins(1, 1, 1, 1);
    auto *scroll = new QScrollArea(caja_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *lista = new QWidget;
    filas_ = new QVBoxLayout(lista);
    filas_->setContentsMargins(0, 0, 0, 0);
    filas_->setSpacing(0);
    scroll->setWidget(lista);
    cajaLayout->addWidget(scroll);
    caja_->setMaximumHeight(altoMaximoResultados);
    caja_->hide();
    col->addWidget(caja_);
    col->addStretch(1);

    connect(campo_->lineEdit(), &QLineEdit::textChanged, this, &ArticuloSearchField::alCambiar);
    connect(campo_, &AppTextField::submitted, this, [this](const QString &texto) { agregarPrimero(texto); });
}

// Drops the waiting timer first, since its callback holds a plain pointer to this field. A search
// already running needs no cancelling here, because it checks its guarded pointer.
ArticuloSearchField::~ArticuloSearchField() { pendiente_.reset(); }

QString ArticuloSearchField::precioDe(const ArticuloModel &a) {
    const QString precio = dinero::texto(a.precioVenta);
    return a.promocionVigente ? precio + QStringLiteral(" → ") + dinero::texto(a.precioVigente) : precio;
}

QString ArticuloSearchField::stockDe(const ArticuloModel &a) {
    // An article without a stock figure gives an empty text, and its row then hides the stock
    // label.
    return a.stockActual ? QStringLiteral(" · stock: %1").arg(*a.stockActual) : QString();
}

QString ArticuloSearchField::subtituloDe(const ArticuloModel &a) { return precioDe(a) + stockDe(a); }

void ArticuloSearchField::alCambiar(const QString &texto) {
    // Set while seleccionar empties the field, whose textChanged signal would otherwise be handled
    // here as typing.
    if (limpiando_) return;
    pendiente_.reset();
    // A blank text clears the list at once, without the wait and without asking the service.
    if (texto.trimmed().isEmpty()) {
        resultados_.clear();
        mostrarResultados();
        return;
    }
    pendiente_ = async::singleShot(esperaTipeo, [this, texto] {
        pendiente_.reset();
        buscar(texto);
    });
}

void ArticuloSearchField::buscar(QString texto) {
    async::detach(buscarYMostrar(this, std::move(texto)), informarA(this));
}

std::function<void(std::exception_ptr)> ArticuloSearchField::informarA(QPointer<ArticuloSearchField> self) {
    return [self](std::exception_ptr error) {
        if (self) snack_bar::show(self, async::describe(error));
    };
}

// Runs one search and shows its results. The answer is true only if the field still exists and no
// newer search has begun, which tells agregarPrimero whether it may go on.
async::Task<bool> ArticuloSearchField::buscarYMostrar(QPointer<ArticuloSearchField> self, QString texto) {
    // Each search takes the next number. If search 1 is still waiting when search 2 starts, the
    // counter is 2, so the late answer of 1 no longer matches and is dropped.
    const int numero = ++self->busquedaActual_;
    self->buscando_ = true;
    self->spinner_->show();
    std::optional<PaginatedResponse<ArticuloModel>> pagina;
    std::exception_ptr falla;
    std::shared_ptr<ArticulosRepository> repository;
    try {
        // Failing to obtain the repository is kept in falla and reported later, unlike a failed
        // search. The shared pointer also keeps the repository alive during the wait below.
        repository = state::container().read(articulos_providers::articulosRepositoryProvider);
    } catch (...) {
        falla = std::current_exception();
    }
    if (repository) {
        try {
            pagina = co_await repository->listar(texto);
        } catch (...) {
            // A failed search leaves the results as they were.
        }
    }
    if (!self || numero != self->busquedaActual_) co_return false;
    // Only the newest search changes the list: an older answer arriving late is stale.
    self->buscando_ = false;
    // A superseded search returns before this point, so the spinner stays on for the newer one.
    self->spinner_->hide();
    // Thrown only after the spinner is hidden; it reaches the user through the informarA handler
    // given to detach.
    if (falla) std::rethrow_exception(falla);
    if (pagina) {
        self->resultados_ = pagina->data;
        self->mostrarResultados();
    }
    co_return true;
}

// Enter does not use the rows on show, which may belong to an earlier text; it searches for the
// current text and then takes the first result.
void ArticuloSearchField::agregarPrimero(QString texto) {
    if (texto.trimmed().isEmpty()) return;
    // Cancels the delayed search for the same text, which would otherwise start later, take a
    // newer number and make this one stale.
    pendiente_.reset();
    async::detach(
        [](QPointer<ArticuloSearchField> self, QString texto) -> async::Task<void> {
            const bool vigente = co_await buscarYMostrar(self, std::move(texto));
            if (!self || !vigente || self->resultados_.empty()) co_return;
            const ArticuloModel primero = self->resultados_.front();
            self->seleccionar(primero);
        }(this, std::move(texto)),
        informarA(this));
}

void ArticuloSearchField::seleccionar(const ArticuloModel &articulo) {
    // Copied because the reference may point into something that the callback or the clearing
    // below destroys, such as the row that was clicked.
    const ArticuloModel elegido = articulo;
    // The callback may destroy this field, for example by closing its page. The guard tells, and
    // no member is touched after that.
    auto alive = async::guard(this);
    if (onSeleccionado_) onSeleccionado_(elegido);
    if (!alive) return;
    limpiando_ = true;
    campo_->lineEdit()->clear();
    limpiando_ = false;
    pendiente_.reset();
    resultados_.clear();
    mostrarResultados();
    // With a focus widget given, the keyboard moves on to it; without one, whichever widget has
    // the focus loses it.
    if (focusNode_) {
        focusNode_->setFocus(Qt::OtherFocusReason);
    } else if (auto *focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
}

QWidget *ArticuloSearchField::filaResultado(int index) const {
    // Counts only result rows and skips the separators and the final stretch. With the layout row,
    // line, row, stretch, index 1 gives the third item. An index beyond the rows gives null.
    int seen = 0;
    for (int i = 0; i < filas_->count(); ++i) {
        auto *w = filas_->itemAt(i)->widget();
        if (!w || w->objectName() != QLatin1String("fila")) continue;
        if (seen++ == index) return w;
    }
    return nullptr;
}

void ArticuloSearchField::mostrarResultados() {
    while (auto *item = filas_->takeAt(0)) {
        if (auto *w = item->widget()) {
            // Taking an item out of the layout leaves its widget alive and visible. It is hidden
            // now and deleted later, because this can run inside the click handler of that very
            // row.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    caja_->setVisible(!resultados_.empty());
    for (std::size_t i = 0; i < resultados_.size(); ++i) {
        if (i > 0) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            filas_->addWidget(line);
            line->show();
        }
        const ArticuloModel articulo = resultados_[i];
        auto *fila = new FilaResultado(
            articulo,
            [this, articulo] {
                // Exceptions must not pass through Qt's event delivery, so what the owner's
                // callback throws is caught here and shown. The pointer is taken beforehand
                // because the choice may destroy the field.
                const QPointer<ArticuloSearchField> self(this);
                try {
                    seleccionar(articulo);
                } catch (...) {
                    informarA(self)(std::current_exception());
                }
            },
            nullptr);
        fila->setObjectName(QStringLiteral("fila"));
        filas_->addWidget(fila);
        fila->show();
    }
    filas_->addStretch(1);
    // The box takes the height of its rows, up to its maximum; the compact one may get less
    // (its owner limits the field's height), down to its first row.
    int alto = 4;
    // The running height starts at 4, so the first row's figure includes it. With rows of 50 and
    // lines of 3, three rows give 4 + 50 + 3 + 50 + 3 + 50 = 160 and a first-row height of 54. Six
    // rows would give 319 and are cut to 240, the rest being reached by scrolling.
    int primera = 0;
    for (int i = 0; i < filas_->count(); ++i)
        if (auto *w = filas_->itemAt(i)->widget()) {
            alto += w->sizeHint().height();
            if (!primera) primera = alto;
        }
    alto = std::min(alto, altoMaximoResultados);
    caja_->setAltos(alto, compacto_ ? std::min(primera, alto) : alto);
    // This fixes minimum and maximum alike. The compact box gives up the minimum again on the next
    // line but keeps the maximum, so it can shrink and not grow.
    caja_->setFixedHeight(alto);
    if (compacto_) caja_->setMinimumHeight(0); // the minimum comes from the box's own hint
    // On a page that scrolls (a short window), the field and its results come into sight.
    if (!resultados_.empty()) cuerpo_desplazable::mostrar(this);
}
