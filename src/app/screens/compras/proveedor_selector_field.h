#pragma once

// The supplier of a purchase: a read-only field labelled "Proveedor" with a search icon,
// showing the chosen supplier's name or "Elegí un proveedor". It keeps no choice of its own:
// the owner holds the supplier and passes it back with setProveedor. A click (or Enter) opens
// "Elegir proveedor", a search of suppliers by name (350 ms after the last change; blank text
// empties the results without asking; the latest search's answer wins). A row hands its
// supplier to the change action and closes; "Cancelar" closes without a choice.
//
// Children by object name: "proveedorNombre"; of the dialog: "buscarProveedor",
// "sinResultados", "resultados", "proveedor" (rows), "cancelar".

#include "core/widgets/buscador_dialog.h"
#include "models/proveedor_model.h"

#include <QFrame>

#include <functional>
#include <optional>

class QLabel;

class ProveedorSelectorField : public QFrame {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const ProveedorModel &)>;

    ProveedorSelectorField(std::optional<ProveedorModel> proveedor, OnChanged onChanged, QWidget *parent = nullptr);

    void setProveedor(std::optional<ProveedorModel> proveedor);
    QString texto() const;
    // Opens the search dialog over this field's window.
    void elegir();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<ProveedorModel> proveedor_;
    OnChanged onChanged_;
    QLabel *nombre_;
};

class ProveedorBuscadorDialog : public BuscadorDe<ProveedorModel> {
    Q_OBJECT
public:
    ProveedorBuscadorDialog(ProveedorSelectorField::OnChanged onElegido, QWidget *parent = nullptr);

    static void abrir(QWidget *parent, ProveedorSelectorField::OnChanged onElegido);

private:
    QWidget *fila(const ProveedorModel &proveedor) override;

    ProveedorSelectorField::OnChanged onElegido_;
};
