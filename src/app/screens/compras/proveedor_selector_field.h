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

#include "core/async/tasks.h"
#include "core/widgets/form_dialog.h"
#include "models/proveedor_model.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppTextField;
class BusySpinner;
class FilasPorClave;
class QLabel;
class QStackedWidget;
namespace async {
class TimerHandle;
}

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

class ProveedorBuscadorDialog : public FormDialog {
    Q_OBJECT
public:
    ProveedorBuscadorDialog(ProveedorSelectorField::OnChanged onElegido, QWidget *parent = nullptr);
    ~ProveedorBuscadorDialog() override;

    static void abrir(QWidget *parent, ProveedorSelectorField::OnChanged onElegido);

    const std::vector<ProveedorModel> &resultados() const { return resultados_; }
    bool buscando() const { return buscando_; }

private:
    void alCambiar(const QString &texto);
    void mostrarResultados();
    static async::Task<void> buscar(QPointer<ProveedorBuscadorDialog> self, QString texto);

    ProveedorSelectorField::OnChanged onElegido_;
    AppTextField *campo_;
    BusySpinner *spinner_;
    QStackedWidget *area_;
    FilasPorClave *filas_;
    std::unique_ptr<async::TimerHandle> pendiente_;
    std::vector<ProveedorModel> resultados_;
    bool buscando_ = false;
    int busquedaActual_ = 0;
};
