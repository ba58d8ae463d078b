#pragma once

// One block of a page whose value loads on its own (a customer's account beside its figures and
// sales): a centred spinner while it loads with nothing to keep, a text when it failed (the
// page's prefix and the failure's text), otherwise the block's content, which the page fills
// and keeps. It does not scroll: it sits in the page's own column. A reload keeps the content
// on screen until the answer.
//
//   cuenta_ = new SeccionConEstados(QStringLiteral("Error al cargar cuenta corriente: "));
//   if (const auto *c = cuenta_->mostrar(estado)) { ...fill cuenta_->contenido()...; cuenta_->mostrarContenido(); }

#include "core/state/async_value.h"

#include <QWidget>

#include <exception>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

class SeccionConEstados : public QWidget {
    Q_OBJECT
public:
    explicit SeccionConEstados(QString prefijoError, QWidget *parent = nullptr);

    // Shows the spinner or the failure as the state asks and answers null; answers the value
    // (inside `estado`: keep the state in a variable) when there is one to show.
    template <typename T> const T *mostrar(const state::AsyncValue<T> &estado);
    template <typename T> const T *mostrar(const state::AsyncValue<T> &&estado) = delete;

    // The block's own widgets go in here.
    QWidget *contenido() const { return contenido_; }
    QVBoxLayout *columna() const { return columna_; }
    void mostrarContenido();
    void mostrarCargando();
    void mostrarError(std::exception_ptr error);

    bool cargando() const;
    // The failure's text, or empty when another face is shown.
    QString mensaje() const;

private:
    QString prefijoError_;
    QStackedWidget *caras_;
    QWidget *spinner_;
    QLabel *mensaje_;
    QWidget *contenido_;
    QVBoxLayout *columna_;
};

template <typename T> const T *SeccionConEstados::mostrar(const state::AsyncValue<T> &estado) {
    if (estado.isLoading() && !estado.hasValue() && !estado.hasError()) {
        mostrarCargando();
        return nullptr;
    }
    if (estado.hasError()) {
        mostrarError(estado.error());
        return nullptr;
    }
    return estado.valueOrNull();
}
