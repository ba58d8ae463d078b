#pragma once

// The article form, a page of its own: "Nuevo artículo", or "Editar artículo" of the article
// it is given. The barcode can be looked up on the service (Enter in its input, the
// magnifier, or a code scanned by the paired phone): an article of the business turns the
// page into the form editing it; an outside suggestion fills the description, brand and
// picture inputs that are still blank. Prices are typed in pesos; the promotion has optional
// start and end days; the VAT rate drop-down shows only for a business registered as a VAT
// payer. "Guardar" sends the create or update request (articulo_form::cuerpo), reloads the
// list (and the edited article) and closes the page.
// Children by object name: "descripcion", "codigoBarras", "escanearConCelular",
// "buscarCodigo", "marca", "rubro", "imagenUrl", "precioCosto", "precioVenta",
// "precioPromocional", "desde", "hasta", "quitarFechas", "stockInicial", "stockMinimo", "iva",
// "alicuotaIva", "guardar".

#include "core/async/tasks.h"
#include "models/producto_lookup_result.h"

#include <QWidget>

#include <optional>

class AppTextField;
class CampoMonto;
class IconButton;
class PrimaryButton;
class QComboBox;
class QPushButton;
class QStackedWidget;
class SimplePage;
namespace state {
class Consumer;
}

class ArticuloFormScreen : public QWidget {
public:
    explicit ArticuloFormScreen(std::optional<ArticuloModel> articulo = std::nullopt, QWidget *parent = nullptr);

    bool esEdicion() const { return articulo_.has_value(); }
    QString titulo() const;
    bool guardando() const { return guardando_; }
    bool buscando() const { return buscando_; }
    double alicuotaIva() const { return alicuotaIva_; }
    std::optional<QDateTime> promocionDesde() const { return desde_; }
    std::optional<QDateTime> promocionHasta() const { return hasta_; }

    // What the phone scan hands back: a code goes into the barcode input as it came and is
    // looked up; none (a cancelled scan) changes nothing.
    void usarCodigoEscaneado(const std::optional<QString> &codigo);

    // "21 %", "10,5 %": a whole rate without decimals, any other with a decimal comma.
    static QString etiquetaIva(double tasa);

private:
    enum class Limite { desde, hasta };

    void render();
    void guardar();
    async::Task<void> enviar(OrderedJson cuerpo);
    void buscarPorCodigo(const QString &codigo);
    async::Task<void> consultarCodigo(QString codigo);
    // Fills the description, brand and picture inputs still blank with the suggestion's.
    void completarConSugerencia(const ProductoLookupResult &sugerencia);
    // Opens the remote scan dialog; disabled while saving.
    void escanearConCelular();
    void elegirFecha(Limite limite);
    void mostrarFechas();
    void setGuardando(bool guardando);
    void setBuscando(bool buscando);

    std::optional<ArticuloModel> articulo_;
    state::Consumer *consumer_;
    SimplePage *page_;
    AppTextField *descripcion_;
    AppTextField *codigoBarras_;
    QStackedWidget *buscarCodigo_;
    IconButton *celular_;
    IconButton *lupa_;
    AppTextField *marca_;
    AppTextField *rubro_;
    AppTextField *imagenUrl_;
    CampoMonto *precioCosto_;
    CampoMonto *precioVenta_;
    CampoMonto *precioPromocional_;
    QPushButton *desdeBoton_;
    QPushButton *hastaBoton_;
    QPushButton *quitarFechas_;
    AppTextField *stockInicial_ = nullptr;
    AppTextField *stockMinimo_;
    QWidget *iva_;
    QComboBox *alicuotaCombo_;
    PrimaryButton *guardar_;
    double alicuotaIva_;
    std::optional<QDateTime> desde_;
    std::optional<QDateTime> hasta_;
    bool guardando_ = false;
    bool buscando_ = false;
};
