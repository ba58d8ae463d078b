// The whole application, offscreen, in a process of its own that end-to-end tests kill with
// SIGKILL in the middle of a sale. It signs in on the sign-in page and then either rings up one
// article charged on the business's Point terminal (--vender=DESCRIPCION) or paid in cash
// (--vender=DESCRIPCION --efectivo), finishes the card sale a killed run left held
// (--terminar), or sends again the sale a killed run left sent and unanswered (--reenviar).
// The data directory comes from the environment (XDG_DATA_HOME); the keychain is in memory, so
// each run signs in again.
//   cobro_driver --url=http://127.0.0.1:PORT --email=E --clave=C (--vender=D [--efectivo] | --terminar | --reenviar)
// It prints each step on a line of its own ("sesion", "cobrando", "venta <id>") and ends with
// status 0 once the sale is recorded, 2 when a step does not happen in time.
#include "fake_platform.h"
#include "opcion_de_linea.h"
#include "run_sync.h"

#include "core/config/settings.h"
#include "core/navigation/app_sidebar.h"
#include "core/navigation/navigator.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/theme/fonts.h"
#include "core/widgets/app_text_field.h"
#include "main/main_app.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/servicios/cobro_con_point.h"
#include "screens/ventas/forma_pago_selector.h"
#include "screens/ventas/pos_screen.h"
#include "screens/ventas/venta_resultado_dialog.h"
#include "controllers/venta_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

void paso(const QString &texto) {
    std::printf("%s\n", qPrintable(texto));
    std::fflush(stdout);
}

void esperar(const char *que, const std::function<bool()> &condicion, std::chrono::milliseconds tiempo = 30s) {
    if (!test::waitUntil(condicion, tiempo)) throw std::runtime_error(std::string("no llegó: ") + que);
}

// The shown widget of that name in any window, or null.
template <typename W = QWidget> W *visible(const QString &nombre) {
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (W *w : top->findChildren<W *>(nombre))
            if (w->isVisible()) return w;
    }
    return nullptr;
}

void pulsar(const QString &nombre) {
    QPointer<QAbstractButton> boton;
    esperar(qPrintable(nombre), [&] {
        boton = visible<QAbstractButton>(nombre);
        return boton && boton->isEnabled();
    });
    QTest::mouseClick(boton, Qt::LeftButton);
}

void escribir(const QString &campo, const QString &texto) {
    auto *f = visible<AppTextField>(campo);
    if (!f) throw std::runtime_error("sin el campo " + campo.toStdString());
    f->lineEdit()->setText(texto);
}

template <typename Pagina> bool arriba(MainApp &app) { return dynamic_cast<Pagina *>(app.navigator()->top()) != nullptr; }

void abrirSeccion(MainApp &app, const QString &etiqueta) {
    auto *sidebar = app.navigator()->top()->findChild<AppSidebar *>();
    if (sidebar)
        for (auto *b : sidebar->findChildren<QAbstractButton *>())
            if (b->accessibleName() == etiqueta) return QTest::mouseClick(b, Qt::LeftButton);
    throw std::runtime_error("sin la sección " + etiqueta.toStdString());
}

void iniciarSesion(MainApp &app, const QString &email, const QString &clave) {
    esperar("el ingreso", [&] { return arriba<LoginScreen>(app) && visible<AppTextField>(QStringLiteral("email")); });
    escribir(QStringLiteral("email"), email);
    escribir(QStringLiteral("password"), clave);
    pulsar(QStringLiteral("ingresar"));
    esperar("el inicio", [&] { return arriba<HomeScreen>(app); });
    paso(QStringLiteral("sesion"));
}

void elegirTarjeta() {
    const QString etiqueta = forma_pago_selector::etiquetaFormaPago(forma_pago_selector::tarjeta);
    for (QWidget *top : QApplication::topLevelWidgets())
        for (auto *b : top->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == etiqueta) return QTest::mouseClick(b, Qt::LeftButton);
    throw std::runtime_error("sin la forma de pago tarjeta");
}

bool cobrarHabilitado() {
    auto *cobrar = visible<QAbstractButton>(QStringLiteral("cobrar"));
    return cobrar && cobrar->isEnabled();
}

// Runs the sale through the point of sale's own steps, with a card charge on the terminal or
// paid in cash.
void vender(MainApp &app, const QString &descripcion, bool efectivo) {
    abrirSeccion(app, QStringLiteral("Nueva Venta"));
    esperar("el punto de venta", [&] { return arriba<PosScreen>(app); });
    auto *buscar = visible<AppTextField>(QStringLiteral("buscarArticulo"));
    if (!buscar) throw std::runtime_error("sin el buscador");
    buscar->lineEdit()->setText(descripcion);
    QTest::keyClick(buscar->lineEdit(), Qt::Key_Return);
    esperar("el artículo en el carrito", cobrarHabilitado);
    if (!efectivo) elegirTarjeta();
    pulsar(QStringLiteral("cobrar"));
    if (efectivo) {
        esperar("el pago en efectivo", [] { return visible<AppTextField>(QStringLiteral("monto")) != nullptr; });
        escribir(QStringLiteral("monto"), QStringLiteral("1000000"));
        pulsar(QStringLiteral("confirmar"));
    }
    paso(QStringLiteral("cobrando"));
}

// The held sale comes back on the point of sale; "Cobrar" records it with its charge.
void terminar(MainApp &app) {
    abrirSeccion(app, QStringLiteral("Nueva Venta"));
    esperar("el punto de venta", [&] { return arriba<PosScreen>(app); });
    esperar("el aviso del cobro", [] { return visible(QStringLiteral("avisoCobroPoint")) != nullptr; });
    esperar("el cobro", cobrarHabilitado);
    pulsar(QStringLiteral("cobrar"));
    paso(QStringLiteral("cobrando"));
}

// The sale left sent comes back on the point of sale; "Enviar de nuevo" sends it under its id.
void reenviar(MainApp &app) {
    abrirSeccion(app, QStringLiteral("Nueva Venta"));
    esperar("el punto de venta", [&] { return arriba<PosScreen>(app); });
    pulsar(QStringLiteral("enviarDeNuevo"));
    paso(QStringLiteral("reenviando"));
}

QString esperarVenta(state::ProviderContainer &container) {
    QString id;
    esperar(
        "la venta registrada",
        [&] {
            const auto venta = container.read(venta_controller::ventaControllerProvider);
            if (!venta.hasValue() || !*venta.valueOrNull()) return false;
            id = (*venta.valueOrNull())->id;
            return true;
        },
        60s);
    return id;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cobro_driver"));
    const QStringList args = QApplication::arguments();
    settings::setApiBaseUrl(QUrl(driver::opcion(args, QStringLiteral("url"))));
    test::FakePlatform fakes;
    platform::setServices(fakes.services());
    fonts::loadApplicationFonts();
    cobro_con_point::registrarDialogoDelPunto();
    int status = 0;
    {
        state::ProviderContainer container;
        state::ProviderScope scope(container);
        try {
            MainApp app;
            app.resize(1280, 800);
            app.show();
            iniciarSesion(app, driver::opcion(args, QStringLiteral("email")), driver::opcion(args, QStringLiteral("clave")));
            if (args.contains(QStringLiteral("--terminar")))
                terminar(app);
            else if (args.contains(QStringLiteral("--reenviar")))
                reenviar(app);
            else
                vender(app, driver::opcion(args, QStringLiteral("vender")), args.contains(QStringLiteral("--efectivo")));
            paso(QStringLiteral("venta ") + esperarVenta(container));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "cobro_driver: %s\n", e.what());
            status = 2;
        }
        container.dispose();
    }
    platform::setServices({});
    return status;
}
