#pragma once

// The lines of a document being prepared (a purchase, a delivery note), filling the free
// height: "Todavía no agregaste artículos" while there are none; otherwise one row per line,
// the description over "3 x $150.00", at the right "$450.00" and a small close button that
// removes the line at once; a tap on a row asks to edit it. Under them a divider and the row
// "Total". The list keeps room for two rows; on a page that scrolls it never takes less. The
// owner keeps the lines and calls mostrar after every change.
//
// Children by object name: "sinLineas", "linea" (rows), "monto" and "quitar" (in each row),
// "total".

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class ListaConVacio;
class QLabel;

class LineasDeArticulos : public QWidget {
    Q_OBJECT
public:
    struct Linea {
        QString articuloId; // the key: one line per article
        QString descripcion;
        qint64 cantidad = 0;
        qint64 precioUnitario = 0;
        bool operator==(const Linea &) const = default;
    };
    using PorArticulo = std::function<void(const QString &articuloId)>;

    LineasDeArticulos(PorArticulo editar, PorArticulo quitar, QWidget *parent = nullptr);

    void mostrar(const std::vector<Linea> &lineas, qint64 total);
    QString totalTexto() const;
    // Scrolls the line of that article into sight (the list, and the page when it scrolls).
    void seguirLinea(const QString &articuloId);

private:
    PorArticulo editar_;
    PorArticulo quitar_;
    ListaConVacio *area_;
    QLabel *total_;
};
