#pragma once

#include "core/async/tasks.h"
#include "core/async/timers.h"
#include "models/articulo_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class AppTextField;
class BusySpinner;
class QVBoxLayout;

// The search box through which an article is found by description or code and handed to the
// owner. Typing searches after 350 ms of quiet; Enter searches at once and takes the first
// result. On a page that scrolls, the field and its results are scrolled into sight when shown.
class ArticuloSearchField : public QWidget {
    Q_OBJECT
public:
    using OnSeleccionado = std::function<void(const ArticuloModel &)>;

    // `focusNode`: when given, it gets the focus after every choice (the point of sale's own
    // field, so the next code can be typed or scanned at once); otherwise the focus is dropped.
    ArticuloSearchField(OnSeleccionado onSeleccionado, bool compacto = false, QWidget *focusNode = nullptr,
                        QWidget *parent = nullptr);
    ~ArticuloSearchField() override;

    void setFocusNode(QWidget *focusNode) { focusNode_ = focusNode; }
    AppTextField *campo() const { return campo_; }
    const std::vector<ArticuloModel> &resultados() const { return resultados_; }
    bool buscando() const { return buscando_; }
    // Row `index` of the result list, for the owner's keyboard handling and for tests.
    QWidget *filaResultado(int index) const;

    // "$1500.00", or "$1500.00 → $1200.00" while a promotion is in force (shown in green and bold).
    static QString precioDe(const ArticuloModel &articulo);
    // " · stock: N" when the stock is known, else empty.
    static QString stockDe(const ArticuloModel &articulo);
    // The price and the stock, as the row shows them one after the other.
    static QString subtituloDe(const ArticuloModel &articulo);

private:
    void alCambiar(const QString &texto);
    void buscar(QString texto);
    // Searches and shows the answer; false when the field went away or a newer search started.
    static async::Task<bool> buscarYMostrar(QPointer<ArticuloSearchField> self, QString texto);
    void agregarPrimero(QString texto);
    // A failure of a search or a choice, shown to the user (a failed request is not one: it
    // leaves the results as they were).
    static std::function<void(std::exception_ptr)> informarA(QPointer<ArticuloSearchField> self);
    void seleccionar(const ArticuloModel &articulo);
    void mostrarResultados();

    class CajaDeResultados;

    OnSeleccionado onSeleccionado_;
    bool compacto_;
    QPointer<QWidget> focusNode_;
    AppTextField *campo_;
    BusySpinner *spinner_;
    CajaDeResultados *caja_;
    QVBoxLayout *filas_;
    std::unique_ptr<async::TimerHandle> pendiente_;
    std::vector<ArticuloModel> resultados_;
    bool buscando_ = false;
    bool limpiando_ = false;
    int busquedaActual_ = 0;
};
