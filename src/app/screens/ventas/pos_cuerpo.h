#pragma once

// The two bodies of the point of sale, built with the same controls: the desktop one (wider
// than 900: search, shortcut hints and cart at the left; a 400-wide panel with the total, the
// customer, the invoice switch, the payment method and "Cobrar  (F12)" at the right) and the
// phone one (search on top, one scrolling column with the compact cart and the choices, and a
// bar with the total and "Cobrar" at the bottom). The screen fills them and reacts to them.

#include "models/cart_item.h"
#include "models/cliente_model.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ArticuloSearchField;
class CartList;
class ClienteSelectorField;
class FormaPagoSelector;
class Interruptor;
class PrimaryButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
struct ArticuloModel;

namespace pos_cuerpo {

// What the controls report to the screen.
struct Acciones {
    std::function<void(const ArticuloModel &)> agregar;
    std::function<void(const QString &articuloId, qint64 cantidad)> cantidad;
    std::function<void(const QString &articuloId)> quitar;
    std::function<void(std::optional<ClienteModel>)> cliente;
    std::function<void(bool)> factura;
    std::function<void(const QString &codigo)> formaPago;
    std::function<void()> cobrar;
    std::function<void()> vaciar; // gives up a sale whose Point charge was approved
    std::function<void()> reenviar; // sends a sale of unknown outcome again under its id
    std::function<void()> encolar;  // leaves a sale of unknown outcome to the offline queue
};

// The first values of the controls.
struct Inicio {
    std::vector<CartItem> items;
    std::optional<ClienteModel> cliente;
    QString formaPago;
    bool factura = true;
};

struct Cuerpo {
    QWidget *raiz = nullptr;
    ArticuloSearchField *busqueda = nullptr;
    CartList *carrito = nullptr;
    QLabel *total = nullptr;
    ClienteSelectorField *cliente = nullptr;
    QWidget *filaFactura = nullptr;
    Interruptor *factura = nullptr;
    QLabel *subtituloFactura = nullptr;
    FormaPagoSelector *formaPago = nullptr;
    PrimaryButton *cobrar = nullptr;
    QWidget *avisoCobroPoint = nullptr; // shown while a Point charge or a sale sent holds the sale
    QLabel *textoAvisoCobroPoint = nullptr;
    QPushButton *vaciar = nullptr;
    QPushButton *reenviar = nullptr;
    QPushButton *encolar = nullptr;
    QScrollArea *scroll = nullptr;     // the phone's scrolling column; null on the desktop
};

// The five payment methods of the point of sale, in order.
const QStringList &formasDePago();

Cuerpo escritorio(const Inicio &inicio, const Acciones &acciones);
Cuerpo celular(const Inicio &inicio, const Acciones &acciones);

} // namespace pos_cuerpo
