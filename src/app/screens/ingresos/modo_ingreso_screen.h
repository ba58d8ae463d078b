#pragma once

#include "core/async/tasks.h"
#include "models/verificacion_model.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class IconButton;
class IngresosRepository;
class MarcaView;
class QBoxLayout;
class QScrollArea;
class ResultadoView;
class TecladoView;
namespace async {
class TimerHandle;
}
namespace state {
class Consumer;
}

// The check-in kiosk of this computer, opened for the stored kiosk token: the gym's brand and
// the keypad where members type their DNI (keys or the physical keyboard); the service's
// answer covers the page for 6 s. Its requests carry the kiosk token, never a user's. The
// window stays full screen and awake, and cannot be closed while the kiosk is shown; leaving
// needs an administrator ("salir" opens the exit dialog) or happens when the service refuses
// the token: the token is deleted and the splash starts again.
class ModoIngresoScreen : public QWidget {
    Q_OBJECT
public:
    explicit ModoIngresoScreen(QString token, QWidget *parent = nullptr);
    ~ModoIngresoScreen() override;

    const QString &token() const { return token_; }
    const QString &dni() const { return dni_; }
    bool verificando() const { return verificando_; }
    bool resultadoVisible() const { return resultado_.has_value() || error_.has_value(); }
    // Whether the brand stands beside the keypad (else above it).
    bool ladoALado() const { return ladoALado_; }

    void teclear(QChar digito);
    void borrar();
    void verificar();
    void volverAlTeclado();
    // Gives the window back: it may close again and leaves full screen.
    void soltarVentana();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void mostrar(std::optional<VerificacionModel> resultado, std::optional<QString> error);
    void pedirSalida();
    void salirDelModo();
    void cargarMarca();
    void acomodar();
    async::Task<void> comprobar(QString dni);

    QString token_;
    state::Consumer *consumer_;
    std::shared_ptr<IngresosRepository> repository_;
    MarcaView *marca_;
    TecladoView *teclado_;
    QScrollArea *areaTeclado_;
    QBoxLayout *principal_;
    IconButton *salir_;
    ResultadoView *vistaResultado_;
    QString dni_;
    bool verificando_ = false;
    bool saliendo_ = false;
    bool ladoALado_ = true;
    std::optional<VerificacionModel> resultado_;
    std::optional<QString> error_;
    std::unique_ptr<async::TimerHandle> retorno_;
    QPointer<QWidget> ventana_; // the window kept full screen and open
    bool ventanaEraCompleta_ = false;
};
