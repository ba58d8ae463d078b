#pragma once

// The customer of a sale or a document, or the final consumer. It keeps no choice of its own:
// the owner holds the customer and passes it back with setCliente. A click opens the search
// dialog ("Elegir cliente"), where a customer is found or made on the spot.
//
//   auto *cliente = new ClienteSelectorField(std::nullopt, [this](std::optional<ClienteModel> c) {
//       cliente_ = std::move(c);
//       campoCliente_->setCliente(cliente_);
//   });
//
// Children by object name: "clienteNombre", "quitarCliente" (shown with a customer).

#include "models/cliente_model.h"

#include <QFrame>

#include <functional>
#include <optional>

class IconButton;
class QLabel;

class ClienteSelectorField : public QFrame {
    Q_OBJECT
public:
    using OnChanged = std::function<void(std::optional<ClienteModel>)>;

    ClienteSelectorField(std::optional<ClienteModel> cliente, OnChanged onChanged, QWidget *parent = nullptr);

    void setCliente(std::optional<ClienteModel> cliente);
    const std::optional<ClienteModel> &cliente() const { return cliente_; }
    // The name shown: the customer's, or "Consumidor final".
    QString texto() const;

    // Opens the search dialog over this field's window.
    void elegir();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refrescar();

    std::optional<ClienteModel> cliente_;
    OnChanged onChanged_;
    QLabel *nombre_;
    QLabel *lupa_;
    IconButton *quitar_;
};
