#pragma once

// The credit-note form of one sale ("Nota de crédito — venta #12"): per sale line how many
// units go back (never more than the units earlier credit notes left), the reason, and
// "Generar nota de crédito" (disabled while the request runs). On success it closes and says
// "Nota de crédito generada"; the sale, its notes and the credit-note list are read again.
// The lines keep room for two of them; a window too short for the form scrolls it.
//
// Children by object name: "linea" (one row per sale line, each with "menos", "cantidad",
// "mas"), "motivo", "generar".

#include "core/async/tasks.h"
#include "core/widgets/escritura_de_formulario.h"
#include "models/nota_credito_model.h"
#include "models/venta_model.h"

#include <QWidget>

#include <vector>

class AppTextField;
class NotaCreditoLineaFila;
class PrimaryButton;
namespace state {
class Consumer;
}

class NotaCreditoFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotaCreditoFormScreen(VentaModel venta, QWidget *parent = nullptr);

    // The units chosen for each sale line, in the sale's line order.
    std::vector<qint64> cantidadesADevolver() const;
    bool ocupada() const { return ocupada_; }

private:
    struct Linea {
        VentaItemModel item;
        qint64 elegida = 0;
        NotaCreditoLineaFila *fila = nullptr;
    };

    void render();
    void cambiar(size_t indice, qint64 delta);
    void guardar();
    // `propio`: this form's note; else one kept from before, after which the form stays.
    async::Task<void> generar(async::Task<void> envio, bool propio);

    VentaModel venta_;
    std::vector<Linea> lineas_;
    std::vector<qint64> disponibles_;
    state::Consumer *consumer_;
    AppTextField *motivo_;
    PrimaryButton *generar_;
    bool ocupada_ = false;
    EscrituraDeFormulario escritura_;
};
