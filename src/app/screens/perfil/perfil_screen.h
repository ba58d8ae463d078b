#pragma once

// "Perfil": the signed-in user's display name for everyone and, for an administrator, the
// business's name and logo, its Mercado Pago connection, the entry to electronic invoicing and
// the fiscal printer choice. A dark page of cards in a centred column. The text fields take
// the user's values once and keep what was typed after a save; the pictures and the e-mail
// follow the signed-in user. The refresh action (F5) and each return to the foreground (for an
// administrator) read the Mercado Pago connection again.
// Children by object name: "nombreUsuario", "email", "guardarNombre"; "logo", "nombreComercio",
// "guardarComercio"; "mercadoPagoLeyendo", "mercadoPagoConectado", "desconectar",
// "mercadoPagoSinConectar", "conectar"; "configurarArca"; "equipo", "puerto", "baudRate",
// "guardarImpresora". The business cards are named "tarjetaComercio", "tarjetaMercadoPago",
// "tarjetaArca" and "tarjetaImpresora".

#include "core/async/subscription.h"
#include "core/async/tasks.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class AppTextField;
class LogoEditable;
class PerfilTarjeta;
class PlainLabel;
class PrimaryButton;
class QComboBox;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
struct UserModel;
namespace state {
class Consumer;
}

class PerfilScreen : public QWidget {
    Q_OBJECT
public:
    enum class MercadoPago { sinLeer, conectado, desconectado };

    explicit PerfilScreen(QWidget *parent = nullptr);

    MercadoPago mercadoPago() const { return mercadoPago_; }

    // The message of a failure: for a failed request the first message of `campo` when the
    // service gave one, else its general message; for any other failure its text.
    static QString mensajeError(std::exception_ptr error, const QString &campo);

private:
    void render();
    void construirTarjetasDeComercio();
    void rellenar(const UserModel &user);

    void guardarNombreUsuario();
    void guardarNombreComercio();
    void cambiarLogo();
    void guardarImpresoraFiscal();
    void conectarMercadoPago();
    void desconectarMercadoPago();
    void consultarEstadoMercadoPago();
    async::Task<void> refrescar();

    static async::Task<void> elegirYSubirLogo(QPointer<PerfilScreen> self);
    static async::Task<void> leerMercadoPago(QPointer<PerfilScreen> self);
    // Runs `accion` with the busy mark `ocupado` set; afterwards, while the page exists,
    // clears it and shows `exito`, or `prefijo` followed by the failure's message for `campo`.
    void ejecutar(bool PerfilScreen::*ocupado, async::Task<void> accion, QString exito, QString prefijo,
                  QString campo, std::function<void()> alTerminarBien = {});
    bool esAdministrador() const;
    void mostrarMercadoPago();

    state::Consumer *consumer_;
    QVBoxLayout *columna_;
    QWidget *avatarLugar_;
    QPointer<QWidget> avatar_;
    QString avatarClave_;
    AppTextField *nombreUsuario_;
    PlainLabel *email_;
    PrimaryButton *guardarNombre_;

    PerfilTarjeta *tarjetaComercio_ = nullptr;
    PerfilTarjeta *tarjetaMercadoPago_ = nullptr;
    PerfilTarjeta *tarjetaArca_ = nullptr;
    PerfilTarjeta *tarjetaImpresora_ = nullptr;
    LogoEditable *logo_ = nullptr;
    AppTextField *nombreComercio_ = nullptr;
    PrimaryButton *guardarComercio_ = nullptr;
    QStackedWidget *estadoMercadoPago_ = nullptr;
    QPushButton *desconectar_ = nullptr;
    PrimaryButton *conectar_ = nullptr;
    QComboBox *equipo_ = nullptr;
    AppTextField *puerto_ = nullptr;
    AppTextField *baudRate_ = nullptr;
    PrimaryButton *guardarImpresora_ = nullptr;

    bool rellenado_ = false;
    bool guardandoNombre_ = false;
    bool guardandoComercio_ = false;
    bool guardandoImpresora_ = false;
    bool subiendoLogo_ = false;
    bool mercadoPagoOcupado_ = false;
    MercadoPago mercadoPago_ = MercadoPago::sinLeer;
    std::optional<QString> nombreComercioGuardado_;
    async::Subscription ciclo_;
};
