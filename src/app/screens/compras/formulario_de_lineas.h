#pragma once

// What the forms that gather article lines into a document (a purchase, a delivery note) share:
// a column at most 820 wide under the section frame, closed on sign-out, with the save button
// in it, and the save itself: while it runs the button is busy; on success the document list is
// read again and the form closes; a failure stays with its message.
//
//   RemitoFormScreen::RemitoFormScreen(QWidget *parent) : FormularioDeLineas(parent) {
//       columna()->addWidget(...);                                   // the fields, in order
//       agregarBotonGuardar(QStringLiteral("Generar remito"), QStringLiteral("generar"));
//       enmarcar(QStringLiteral("Nuevo remito"));
//   }
//   void RemitoFormScreen::guardar() { ... async::detach(enviar(crear, releerLista)); }

#include "core/async/tasks.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

class PrimaryButton;
class QVBoxLayout;

class FormularioDeLineas : public QWidget {
    Q_OBJECT
public:
    bool guardando() const { return guardando_; }

protected:
    explicit FormularioDeLineas(QWidget *parent);

    // The column the subclass fills, top to bottom, in its constructor.
    QVBoxLayout *columna() const { return columna_; }
    // Adds the save button to the column; a click calls guardar().
    void agregarBotonGuardar(const QString &texto, const QString &nombre);
    // Ends the constructor: puts the column under the section frame titled `titulo`.
    void enmarcar(const QString &titulo);

    // The save button's action: checks the form and, when it may, sends it with enviar().
    virtual void guardar() = 0;
    // Sends the document: `crear` makes it (and may throw); after a success `releerLista`
    // marks the document list stale, even when the form has gone meanwhile.
    async::Task<void> enviar(std::function<async::Task<void>()> crear, std::function<void()> releerLista);

private:
    QWidget *cuerpo_;
    QVBoxLayout *columna_;
    PrimaryButton *botonGuardar_ = nullptr;
    bool guardando_ = false;
};

// The lines of such a form, one per article (each line has `articulo.id`).
namespace lineas_por_articulo {

// Puts `linea` in place of the line of its article (found again by the article: the list may
// have changed while a dialog was open), or after the others when there is none.
template <typename Linea> void poner(std::vector<Linea> &lineas, const Linea &linea) {
    auto it = std::find_if(lineas.begin(), lineas.end(),
                           [&](const Linea &l) { return l.articulo.id == linea.articulo.id; });
    if (it != lineas.end())
        *it = linea;
    else
        lineas.push_back(linea);
}

template <typename Linea> void quitar(std::vector<Linea> &lineas, const QString &articuloId) {
    std::erase_if(lineas, [&](const Linea &l) { return l.articulo.id == articuloId; });
}

} // namespace lineas_por_articulo
