#pragma once

// The page on which a quote is written, new or edited: the customer, the lines (articles found
// with the search field, each with its quantity and a price that may differ from the list
// price), the validity, the discount percent, the observations and the totals as they change.
// Saving sends the quote and closes this page with the saved quote's id (see Navigator::remove),
// also when another page covers it, which then stays on top and the window tells the outcome;
// a saved form is never sent again. Left any other way it closes with nothing. Wide windows (900 and more) show the lines at the
// left and the rest in a column at the right; narrow ones fold validity, discount and
// observations into a section of their own. A window too short for the form scrolls it; a line
// added is scrolled into sight.
//
// Children by object name: "cliente" (ClienteSelectorField), "buscarArticulo", "lineas",
// "sinLineas", "linea" (each row), "quitar" (in each row), "validez", "descuento",
// "observaciones", "opcionesPlegables", "subtotal", "descuentoMonto", "etiquetaDescuento",
// "total", "guardar".

#include "core/async/tasks.h"
#include "models/cliente_model.h"
#include "models/presupuesto_model.h"
#include "screens/presupuestos/presupuesto_form_valores.h"

#include <QWidget>

#include <optional>
#include <vector>

class AppTextField;
class ArticuloSearchField;
class CampoDeTexto;
class ClienteSelectorField;
class PrimaryButton;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
struct ArticuloModel;
struct DatosPresupuesto;

class PresupuestoFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit PresupuestoFormScreen(std::optional<PresupuestoModel> presupuesto, QWidget *parent = nullptr);

    const std::vector<presupuesto_form_screen::Linea> &lineas() const { return lineas_; }
    int dias() const { return dias_; }
    bool guardando() const { return guardando_; }
    bool guardado() const { return guardado_; }
    bool ancho() const { return ancho_; }

    qint64 subtotal() const;
    double porcentaje() const;
    qint64 montoDescuento() const;
    qint64 total() const;

    // The article the search field hands over: opens its line, or a new one for it.
    void agregarArticulo(const ArticuloModel &articulo);
    // The customer the picker hands over (none: removed). A customer with a discount fills an
    // empty discount field.
    void cambiarCliente(std::optional<ClienteModel> cliente);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void construir();
    QWidget *construirOpciones();
    QWidget *construirTotales();
    void colocar(bool ancho);
    void abrirLinea(int indice);
    void quitarLinea(int indice);
    void mostrarLineas();
    void mostrarTotales();
    void guardar();
    async::Task<void> enviar(DatosPresupuesto datos, std::optional<QString> id);

    std::optional<PresupuestoModel> presupuesto_;
    std::vector<presupuesto_form_screen::Linea> lineas_;
    std::optional<ClienteModel> cliente_;
    int dias_ = 15;
    bool guardando_ = false;
    bool guardado_ = false;
    bool ancho_ = true;
    bool colocado_ = false;

    QWidget *cuerpo_ = nullptr;
    QWidget *panel_ = nullptr; // the right column's content on wide windows
    QScrollArea *derecha_ = nullptr;
    ClienteSelectorField *clienteField_ = nullptr;
    ArticuloSearchField *buscador_ = nullptr;
    QScrollArea *lineasArea_ = nullptr;
    QVBoxLayout *filas_ = nullptr;
    QWidget *opciones_ = nullptr;
    QToolButton *plegable_ = nullptr;
    QComboBox *validez_ = nullptr;
    AppTextField *descuento_ = nullptr;
    CampoDeTexto *observaciones_ = nullptr;
    QWidget *totales_ = nullptr;
    QWidget *filaSubtotal_ = nullptr;
    QWidget *filaDescuento_ = nullptr;
    QLabel *subtotalMonto_ = nullptr;
    QLabel *descuentoEtiqueta_ = nullptr;
    QLabel *descuentoMonto_ = nullptr;
    QLabel *totalMonto_ = nullptr;
    PrimaryButton *guardar_ = nullptr;
};
