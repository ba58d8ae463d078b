#pragma once

// "Factura electrónica (ARCA)": the set-up of electronic invoicing in three steps shown one
// under the other: the fiscal data, the business's own certificate (the request is made on the
// service, the certificate uploaded here) and the connection test with the activation switch.
// It follows the stored configuration; the form is filled once, from the first value read, and
// keeps what is typed. While a request runs every action is disabled.
// Children by object name: "cuit", "condicionIva", "puntoVenta", "concepto", "razonSocial",
// "domicilio", "ingresosBrutos", "inicioActividades", "ambiente" (its segments "homologacion",
// "produccion"), "ayudaAmbiente", "guardarDatos"; "certificadoCargado", "instrucciones",
// "generarPedido", "cargarCertificado"; "probar", "resultadoPrueba", "activar",
// "subtituloActivar"; the steps "paso1".."paso3".

#include "core/async/tasks.h"
#include "models/arca_configuracion_model.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppTextField;
class InstruccionesArca;
class Interruptor;
class PaginaConEstados;
class PasoArca;
class PlainLabel;
class QComboBox;
class QPushButton;
class SelectorSegmentado;
namespace arca_texto {
struct DatosFiscales;
}
namespace state {
class Consumer;
}

class ArcaScreen : public QWidget {
    Q_OBJECT
public:
    explicit ArcaScreen(QWidget *parent = nullptr);

    PaginaConEstados *pagina() const { return pagina_; }
    bool ocupado() const { return ocupado_; }

private:
    void render();
    void cargar(const std::optional<ArcaConfiguracionModel> &configuracion);
    void guardar(std::optional<bool> activo = std::nullopt);
    void probar();
    void generarPedido();
    void subirCertificado();
    arca_texto::DatosFiscales datos() const;
    QWidget *formulario();
    QWidget *seccionCertificado();
    QWidget *seccionPrueba();

    template <typename T>
    static async::Task<std::optional<T>> hacer(QPointer<ArcaScreen> self, async::Task<T> accion, QString exito);
    static async::Task<void> guardarConfiguracion(QPointer<ArcaScreen> self, OrderedJson cuerpo, QString exito);
    static async::Task<void> pedirCertificado(QPointer<ArcaScreen> self);
    static async::Task<void> cargarCertificado(QPointer<ArcaScreen> self, QString texto);
    static async::Task<void> probarConexion(QPointer<ArcaScreen> self);

    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    QWidget *contenido_;
    PasoArca *pasos_[3];

    AppTextField *cuit_;
    AppTextField *razonSocial_;
    AppTextField *puntoVenta_;
    AppTextField *domicilio_;
    AppTextField *ingresosBrutos_;
    AppTextField *inicioActividades_;
    QComboBox *condicionIva_;
    QComboBox *concepto_;
    SelectorSegmentado *ambiente_;
    PlainLabel *ayudaAmbiente_;
    QPushButton *guardarDatos_;

    PlainLabel *certificadoCargado_;
    InstruccionesArca *instrucciones_;
    QPushButton *generarPedido_;
    QPushButton *cargarCertificado_;

    QPushButton *probar_;
    PlainLabel *resultadoPrueba_;
    Interruptor *activar_;
    PlainLabel *subtituloActivar_;

    std::optional<ArcaConfiguracionModel> configuracion_;
    bool rellenado_ = false;
    bool ocupado_ = false;
    QPushButton *enCurso_ = nullptr; // the button whose request runs (none for the switch)
    std::optional<std::pair<QString, bool>> prueba_; // text and whether it succeeded
};
