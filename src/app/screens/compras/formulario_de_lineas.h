#pragma once

// What the forms that gather article lines into a document (a purchase, a delivery note) share:
// a column at most 820 wide under the section frame, scrolling when the window is too short for
// it, closed on sign-out; the article search,
// the lines (LineasDeArticulos, one line per article) and the save button in it; and the save
// itself: while it runs the button is busy; on success the document list is read again and the
// form closes itself (the page on top stays; when it is covered the window tells the outcome)
// and is never sent again; a failure stays with its message. The document moves stock or
// money: sent once (EscrituraDeFormulario), whatever the network does.
//
// An article already on a line opens that line again instead of adding a second one; a tap on
// a line opens it too; its close button removes it at once. A line added or changed is
// scrolled into sight. The subclass opens the line's
// dialog (abrirDialogo) and hands it to abrirDialogoDeLinea, which puts its answer in place.
//
//   RemitoFormScreen::RemitoFormScreen(QWidget *parent) : FormularioDeLineasDe(parent) {
//       columna()->addWidget(...);                                   // other fields, in order
//       agregarBuscador();
//       agregarLineas();
//       agregarBotonGuardar(QStringLiteral("Generar remito"), QStringLiteral("generar"),
//                           QStringLiteral("Remito generado"));
//       enmarcar(QStringLiteral("Nuevo remito"));
//       mostrarLineas();
//   }

#include "controllers/mapa_de_escrituras.h"
#include "core/async/tasks.h"
#include "core/offline/escritura_unica.h"
#include "core/widgets/escritura_de_formulario.h"
#include "core/widgets/form_dialog.h"
#include "models/articulo_model.h"
#include "screens/compras/lineas_de_articulos.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

class ArticuloSearchField;
class PrimaryButton;
class QVBoxLayout;
namespace state {
class Consumer;
}

class FormularioDeLineas : public QWidget {
    Q_OBJECT
public:
    bool guardando() const { return guardando_; }
    // True once the document was made: the form only closes from then on.
    bool guardado() const { return guardado_; }
    ArticuloSearchField *buscador() const { return buscador_; }

protected:
    explicit FormularioDeLineas(QWidget *parent);

    // The column the subclass fills, top to bottom, in its constructor.
    QVBoxLayout *columna() const { return columna_; }
    // Adds the article search to the column; a chosen article goes to agregarArticulo().
    void agregarBuscador();
    // Adds the lines ("lineas"), taking the free height.
    void agregarLineas();
    // Adds the save button to the column; a click calls guardar(). `aviso` tells a success
    // when another page covers the form.
    void agregarBotonGuardar(const QString &texto, const QString &nombre, const QString &aviso);
    // Ends the constructor: puts the column under the section frame titled `titulo`.
    void enmarcar(const QString &titulo);

    LineasDeArticulos *vistaLineas() const { return vistaLineas_; }
    virtual void agregarArticulo(const ArticuloModel &articulo) = 0;
    virtual void editarLinea(const QString &articuloId) = 0;
    virtual void quitarLinea(const QString &articuloId) = 0;

    // The save button's action: checks the form and, when it may, sends it with enviarUnaVez().
    virtual void guardar() = 0;
    // Sends the document of `escritura` for `registroId`: `crear` makes it under the intent it
    // is given (and may throw), and reads again what it changed.
    void enviarUnaVez(mapa_de_escrituras::Escritura escritura, QString registroId, QString descripcion,
                      std::optional<qint64> monto, std::function<async::Task<void>(IntencionDeEscritura)> crear);

private:
    // `propio`: the form's own document; else one kept from before, after which the form stays.
    async::Task<void> enviar(async::Task<void> envio, bool propio);

    QWidget *cuerpo_;
    QVBoxLayout *columna_;
    ArticuloSearchField *buscador_ = nullptr;
    LineasDeArticulos *vistaLineas_ = nullptr;
    PrimaryButton *botonGuardar_ = nullptr;
    QString avisoDeGuardado_;
    bool guardando_ = false;
    bool guardado_ = false;
    state::Consumer *consumer_ = nullptr;
    EscrituraDeFormulario escritura_;
};

// The form's lines: `Borrador` has `articulo` and `cantidad`.
template <typename Borrador> class FormularioDeLineasDe : public FormularioDeLineas {
public:
    const std::vector<Borrador> &lineas() const { return lineas_; }
    // The sum of unit price times quantity of the lines, in cents.
    qint64 total() const {
        qint64 suma = 0;
        for (const Borrador &l : lineas_) suma += precioDe(l) * l.cantidad;
        return suma;
    }

protected:
    using FormularioDeLineas::FormularioDeLineas;

    // The unit price a line counts at.
    virtual qint64 precioDe(const Borrador &linea) const = 0;
    // Opens the dialog of the line of `articulo`: `actual` is that line, or null for a new one.
    virtual void abrirDialogo(const ArticuloModel &articulo, const Borrador *actual) = 0;

    // Opens `dialogo` (with resultado(), the line or none) over the form; its line replaces
    // the line of its article (found again: the list may have changed meanwhile) or is added.
    template <typename Dialogo> void abrirDialogoDeLinea(Dialogo *dialogo) {
        QPointer<FormularioDeLineasDe> self(this);
        FormDialog::abrir(dialogo, [self, dialogo](bool) {
            if (!self) return;
            const std::optional<Borrador> linea = dialogo->resultado();
            if (!linea) return;
            self->poner(*linea);
        });
    }

    void mostrarLineas() {
        std::vector<LineasDeArticulos::Linea> vista;
        vista.reserve(lineas_.size());
        for (const Borrador &l : lineas_)
            vista.push_back({l.articulo.id, l.articulo.descripcion, l.cantidad, precioDe(l)});
        vistaLineas()->mostrar(vista, total());
    }

private:
    const Borrador *lineaDe(const QString &articuloId) const {
        for (const Borrador &l : lineas_)
            if (l.articulo.id == articuloId) return &l;
        return nullptr;
    }

    void agregarArticulo(const ArticuloModel &articulo) override {
        if (const Borrador *actual = lineaDe(articulo.id)) return abrirDialogo(actual->articulo, actual);
        abrirDialogo(articulo, nullptr);
    }

    void editarLinea(const QString &articuloId) override {
        if (const Borrador *actual = lineaDe(articuloId)) abrirDialogo(actual->articulo, actual);
    }

    void quitarLinea(const QString &articuloId) override {
        std::erase_if(lineas_, [&](const Borrador &l) { return l.articulo.id == articuloId; });
        mostrarLineas();
    }

    void poner(const Borrador &linea) {
        auto it = std::find_if(lineas_.begin(), lineas_.end(),
                               [&](const Borrador &l) { return l.articulo.id == linea.articulo.id; });
        if (it != lineas_.end())
            *it = linea;
        else
            lineas_.push_back(linea);
        mostrarLineas();
        vistaLineas()->seguirLinea(linea.articulo.id);
    }

    std::vector<Borrador> lineas_;
};
