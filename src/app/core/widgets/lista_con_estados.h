#pragma once

#include "core/state/async_value.h"

#include <QWidget>

#include <any>
#include <vector>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The body of a list page in one of its states: a centred spinner, a centred message
// ("Error: ...", "No hay ... cargados"), or the rows one under another, separated by
// one-pixel dividers, in a scrolling column. Children by object name: "cargando",
// "mensaje", "filas".
class ListaConEstados : public QWidget {
    Q_OBJECT
public:
    // While an asynchronous list is asked for again: keep what is shown until the answer
    // (a refresh of the same list), or show the spinner (another month or grouping).
    enum class AlRecargar { conservar, cargando };

    explicit ListaConEstados(QWidget *parent = nullptr);

    // Shows an asynchronous list: the spinner, "Error: " and the error's text, `vacio` when
    // `filasDe(value)` gives no rows, else those rows. The rows are made again only when the
    // value differs from the one shown (or after olvidar()).
    template <typename T, typename F>
    void mostrar(const state::AsyncValue<T> &estado, AlRecargar alRecargar, const QString &vacio, F filasDe);
    // The next mostrar() makes the rows again.
    void olvidar() { mostrado_.reset(); }

    void mostrarCargando();
    void mostrarMensaje(const QString &texto);
    // Replaces the rows (the old ones are released) and shows them.
    void mostrarFilas(const std::vector<QWidget *> &filas);

    bool cargando() const;
    // The message shown, or empty when another state is shown.
    QString mensaje() const;
    // The rows shown (empty when another state is shown).
    std::vector<QWidget *> filas() const;

private:
    QStackedWidget *estados_;
    QWidget *spinner_;
    QLabel *mensaje_;
    QScrollArea *scroll_;
    QWidget *contenido_ = nullptr;
    std::vector<QWidget *> filas_;
    std::any mostrado_; // the value whose rows are shown
};

template <typename T, typename F>
void ListaConEstados::mostrar(const state::AsyncValue<T> &estado, AlRecargar alRecargar, const QString &vacio,
                              F filasDe) {
    const bool sinNada = !estado.hasValue() && !estado.hasError();
    if (estado.isLoading() && (alRecargar == AlRecargar::cargando || sinNada)) {
        olvidar();
        mostrarCargando();
        return;
    }
    if (estado.hasError()) {
        olvidar();
        mostrarMensaje(QStringLiteral("Error: ") + estado.errorText());
        return;
    }
    const T &valor = estado.value();
    if (const T *previo = std::any_cast<T>(&mostrado_); previo && *previo == valor) return;
    const std::vector<QWidget *> filas = filasDe(valor);
    if (filas.empty()) {
        olvidar();
        mostrarMensaje(vacio);
        return;
    }
    mostrado_ = valor;
    mostrarFilas(filas);
}
