#pragma once

// The body of a quote's detail, made from the quote and what the user may do: number and state,
// dates, the customer's notice, customer and seller, the void reason, the document and link
// buttons, the lines, the totals, the observations and the conversion and void buttons.
//
// Children by object name: "numero", "fechas", "cliente", "vendedor", "motivoAnulacion",
// "imprimir", "compartirPdf", "whatsapp", "copiarEnlace", "linea" (each line), "subtotal",
// "descuento", "total", "observaciones", "convertir", "anular", and those of the notice.

#include <QWidget>

#include <functional>

class QPushButton;
struct PresupuestoModel;

class PresupuestoDetalleContenido : public QWidget {
    Q_OBJECT
public:
    struct Permisos {
        bool ventas = false;      // "ingresar_ventas"
        bool devoluciones = false; // "ingresar_devoluciones"
        bool operator==(const Permisos &) const = default;
    };
    struct Acciones {
        std::function<void()> imprimir, compartir, whatsapp, copiarEnlace, convertir, anular;
    };

    PresupuestoDetalleContenido(const PresupuestoModel &presupuesto, Permisos permisos, const Acciones &acciones,
                                QWidget *parent = nullptr);

    // Disables conversion and void while a duplicate, void or conversion runs.
    // While a request runs: the button named `enCurso` busy, the other off.
    void setOcupado(bool ocupado, const QString &enCurso = QString());

    // "05/03/2025 · Válido hasta el 04/04/2025" (or "Venció el ..."), as the detail shows it.
    static QString lineaDeFechas(const PresupuestoModel &presupuesto);

private:
    QPushButton *convertir_ = nullptr;
    QPushButton *anular_ = nullptr;
};
