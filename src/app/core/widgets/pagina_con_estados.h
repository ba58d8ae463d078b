#pragma once

// The body of every page that shows an asynchronous value: one face per kind of state.
//  - loading with nothing to keep: a centred spinner ("cargando");
//  - a failure: a centred text ("mensaje"), and a "Reintentar" button ("reintentar") when the
//    page gives a retry;
//  - data: the rows of a list, one per item, kept by key and made only while in sight
//    (mostrarFilas, see FilasPorClave::Construccion::aDemanda), or
//    the page's own content (mostrarContenido), in a scroll area ("datos"); a list without
//    items shows the empty text in the message face.
// The face changes only when the kind of state changes. Rows are updated in place, so a
// change keeps the rows, the focus and the scroll position. A refresh (loading while a value
// is shown) keeps the data on screen; with AlRecargar::cargando (another month, another
// grouping) it shows the spinner instead.
// With `.desplazable = false` it is one block of a page's own scrolling column (a customer's
// account beside its sales): no scroll area of its own, and as tall as the face it shows.
//
//   pagina_ = new PaginaConEstados({.vacio = QStringLiteral("No hay empleados cargados")});
//   void Screen::render() {
//       const auto estado = consumer_->watch(empleadosListProvider);
//       if (const auto *empleados = pagina_->mostrar(estado))
//           pagina_->mostrarFilas(*empleados, [](const EmpleadoModel &e) { return e.id; },
//                                 [this](const EmpleadoModel &e) { return new EmpleadoTile(e, this); });
//   }

#include "core/state/async_value.h"
#include "core/widgets/filas_por_clave.h"

#include <QMargins>
#include <QWidget>

#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

class PaginaConEstados : public QWidget {
    Q_OBJECT
public:
    // While the value is asked for again: keep what is shown until the answer (a refresh of the
    // same data), or show the spinner (another month or grouping).
    enum class AlRecargar { conservar, cargando };

    struct Opciones {
        QString vacio;                                    // the text of a list without items
        std::function<QString(std::exception_ptr)> error; // the failure's text; default "Error: " + its text
        std::function<void()> reintentar;                 // when given, the failure face offers "Reintentar"
        AlRecargar alRecargar = AlRecargar::conservar;
        int anchoMaximo = 0; // the data face in a centred column at most this wide (0: the full width)
        QMargins margenes;   // around the data face
        bool desplazable = true; // false: no scroll area; the page around it scrolls
    };

    explicit PaginaConEstados(Opciones opciones, QWidget *parent = nullptr);

    // Shows the spinner or the failure as the state asks, and answers null; when the state has
    // data to show, answers it (inside `estado`: keep the state in a variable) for the page to
    // show with mostrarFilas or mostrarContenido.
    template <typename T> const T *mostrar(const state::AsyncValue<T> &estado);
    template <typename T> const T *mostrar(const state::AsyncValue<T> &&estado) = delete;

    // The data face with one row per item (the items and the functions as FilasPorClave::mostrar
    // takes them), or the empty text when there is no item.
    template <typename Items, typename... Funciones> void mostrarFilas(Items &&items, Funciones &&...funciones);
    // The data face with the page's own content; a content other than the one shown replaces
    // it (the old one is released).
    void mostrarContenido(QWidget *contenido);
    QWidget *contenido() const { return contenido_; }

    void mostrarCargando();
    void mostrarError(std::exception_ptr error);
    // The message face with `texto` and no button.
    void mostrarMensaje(const QString &texto);

    bool cargando() const;
    // The message shown, or empty when another face is shown.
    QString mensaje() const;
    // The rows made (those in sight; empty when another face is shown).
    std::vector<QWidget *> filas() const;
    FilasPorClave *lista() const { return lista_; }
    // The scroll area of the data face (null when not desplazable).
    QScrollArea *areaDeDatos() const { return scroll_; }

private:
    void mostrarDatos(QWidget *cuerpo);

    Opciones opciones_;
    QStackedWidget *caras_;
    QWidget *spinner_;
    QWidget *caraMensaje_;
    QLabel *mensaje_;
    QPushButton *reintentar_;
    QWidget *datos_;
    QScrollArea *scroll_ = nullptr;
    QWidget *columna_;
    FilasPorClave *lista_;
    QWidget *contenido_ = nullptr;
};

template <typename T> const T *PaginaConEstados::mostrar(const state::AsyncValue<T> &estado) {
    const bool sinNada = !estado.hasValue() && !estado.hasError();
    if (estado.isLoading() && (opciones_.alRecargar == AlRecargar::cargando || sinNada)) {
        mostrarCargando();
        return nullptr;
    }
    if (estado.hasError()) {
        mostrarError(estado.error());
        return nullptr;
    }
    return estado.valueOrNull();
}

template <typename Items, typename... Funciones>
void PaginaConEstados::mostrarFilas(Items &&items, Funciones &&...funciones) {
    bool vacia;
    if constexpr (requires { items->empty(); })
        vacia = !items || items->empty();
    else
        vacia = items.empty();
    lista_->mostrar(std::forward<Items>(items), std::forward<Funciones>(funciones)...);
    if (vacia) {
        mostrarMensaje(opciones_.vacio);
        return;
    }
    mostrarDatos(lista_);
}
