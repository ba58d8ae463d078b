#pragma once

// A dialog that searches as the user types: a field with a search icon and, at its end, a
// spinner shown while a search runs; under it the results, 280 high, or "Buscá para ver
// resultados" while there are none. A search starts 350 ms after the last change; blank text
// empties the results without asking; only the latest search's answer changes them, and a
// failed search leaves them as they were. No button confirms: a subclass's row chooses.
//
//   class ProveedorBuscadorDialog : public BuscadorDe<ProveedorModel> {
//       ProveedorBuscadorDialog(QWidget *parent)
//           : BuscadorDe({.titulo = QStringLiteral("Elegir proveedor"), .etiqueta = ...,
//                         .nombreCampo = QStringLiteral("buscarProveedor")},
//                        listarProveedores, parent) {}
//       QWidget *fila(const ProveedorModel &p) override { ... }
//   };
//
// Children by object name: the field's name, "sinResultados", "resultados", "cancelar".

#include "core/async/tasks.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/lista_con_vacio.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class AppTextField;
class BusySpinner;
namespace async {
class TimerHandle;
}

class BuscadorDialog : public FormDialog {
    Q_OBJECT
public:
    struct Busqueda {
        QString titulo;
        QString etiqueta;    // the field's label
        QString nombreCampo; // the field's object name
        bool cerrarAlTocarFuera = false;
    };

    ~BuscadorDialog() override;

    bool buscando() const { return buscando_; }

protected:
    BuscadorDialog(const Busqueda &busqueda, QWidget *parent);

    ListaConVacio *lista() const { return lista_; }
    // The search of `texto` is due.
    virtual void buscar(const QString &texto) = 0;
    // The text went blank: the results are none.
    virtual void vaciar() = 0;
    // A search starts (the spinner shows); answers its number for terminarBusqueda.
    int empezarBusqueda();
    // The search of `numero` answered: whether it is still the latest (only then the spinner
    // hides and its answer may show).
    bool terminarBusqueda(int numero);

private:
    void alCambiar(const QString &texto);

    AppTextField *campo_;
    BusySpinner *spinner_;
    ListaConVacio *lista_;
    std::unique_ptr<async::TimerHandle> pendiente_;
    bool buscando_ = false;
    int busquedaActual_ = 0;
};

// The search dialog of one kind of result: `listar` asks for the results of a text (it runs
// inside the dialog's search and may throw) and fila() makes the row of one result.
template <typename Modelo> class BuscadorDe : public BuscadorDialog {
public:
    using Listar = async::Task<std::vector<Modelo>> (*)(QString texto);

    const std::vector<Modelo> &resultados() const { return resultados_; }

protected:
    BuscadorDe(const Busqueda &busqueda, Listar listar, QWidget *parent)
        : BuscadorDialog(busqueda, parent), listar_(listar) {}

    virtual QWidget *fila(const Modelo &resultado) = 0;

private:
    void buscar(const QString &texto) override { async::detach(buscarEn(this, listar_, texto)); }

    void vaciar() override {
        resultados_.clear();
        mostrarResultados();
    }

    void mostrarResultados() {
        lista()->mostrar(
            resultados_, [](const Modelo &m) { return m.id; }, [this](const Modelo &m) { return fila(m); });
    }

    static async::Task<void> buscarEn(QPointer<BuscadorDe> self, Listar listar, QString texto) {
        const int numero = self->empezarBusqueda();
        std::optional<std::vector<Modelo>> encontrados;
        try {
            auto pedido = listar(texto);
            encontrados = co_await std::move(pedido);
        } catch (...) {
            // A failed search leaves the results as they were.
        }
        if (!self || !self->terminarBusqueda(numero) || !encontrados) co_return;
        self->resultados_ = std::move(*encontrados);
        self->mostrarResultados();
    }

    Listar listar_;
    std::vector<Modelo> resultados_;
};
