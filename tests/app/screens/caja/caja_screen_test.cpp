// The cash-register page: what each user sees, and opening, moving and closing through the
// dialogs against the scripted service and a real local database.
#include "app/screens/caja/caja_pages_fixture.h"
#include "compuerta_por_turnos.h"

#include "controllers/caja_controller.h"
#include "core/navigation/app_section.h"
#include "core/network/resultado_incierto.h"
#include "core/navigation/app_scaffold.h"
#include "core/widgets/app_text_field.h"
#include "screens/caja/abrir_caja_dialog.h"
#include "screens/caja/caja_historial_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/dispositivos/dispositivos_list_screen.h"
#include "screens/caja/cerrar_caja_dialog.h"
#include "screens/caja/movimiento_dialog.h"
#include "screens/caja/resultado_cierre_dialog.h"
#include "screens/login/login_screen.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;

// Drives the register page the way a user does and checks the texts and buttons shown and the
// requests that reach the scripted service. The answer to GET /caja/actual decides whether the
// page shows a register, its absence or a failure. Actions go through a dialog into a POST, and
// after an opening or a movement the register is read again, so tests set the next GET answer
// before confirming when that read should show something new. Gates hold an answer back where the
// state in between matters. Amounts are typed in pesos and travel in cents: "2,5" is sent as 250.
class CajaScreenTest : public test::CajaPagesFixture {};

TEST_F(CajaScreenTest, EachUserSeesTheActionsTheirPermissionsAllow) {
    using permission_keys::abrirCaja;
    using permission_keys::actualizarCaja;
    // `abierta` picks which answer the service gives, and `buttons` lists names in the order
    // visibleButtons() checks them, so order counts in the comparison. No value in `user` means
    // nobody is signed in.
    struct Case {
        const char *name;
        std::optional<UserModel> user;
        bool abierta;
        QStringList buttons;
        bool dispositivos;
    };
    // Opening needs abrirCaja and no open register; moving and closing need actualizarCaja and an
    // open one. The administrator gets these without either permission being listed, and is the
    // only user here who sees the devices button.
    const std::vector<Case> cases = {
        {"updates only, none open", test::cajeroDeCaja({actualizarCaja}), false, {}, false},
        {"opens only, none open", test::cajeroDeCaja({abrirCaja}), false, {"abrirCaja"}, false},
        {"opens only, one open", test::cajeroDeCaja({abrirCaja}), true, {}, false},
        {"updates only, one open", test::cajeroDeCaja({actualizarCaja}), true, {"registrarMovimiento", "cerrarCaja"}, false},
        {"admin, none open", test::administradorDeCaja(), false, {"abrirCaja"}, true},
        {"admin, one open", test::administradorDeCaja(), true, {"registrarMovimiento", "cerrarCaja"}, true},
        {"no user", std::nullopt, true, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the container is reset, because overrides() signs in whoever `usuario` holds.
        usuario = c.user;
        resetContainer();
        if (c.abierta)
            service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
        else
            service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
        pages()->replaceAll(new CajaScreen);
        pages()->window()->show();
        ASSERT_TRUE(waitShown(c.abierta ? "resumenCard" : "sinCaja"));
        EXPECT_EQ(visibleButtons(), c.buttons);
        EXPECT_EQ(shown(QStringLiteral("dispositivos")) != nullptr, c.dispositivos);
        // The history button is there in each case, even with nobody signed in.
        EXPECT_NE(shown(QStringLiteral("historial")), nullptr);
        if (!c.abierta) {
            EXPECT_EQ(textOf(QStringLiteral("sinCaja")), "No hay una caja abierta.");
        }
    }
}

TEST_F(CajaScreenTest, AnOpenRegisterShowsItsSummary) {
    service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
    auto *page = abrirPagina();
    EXPECT_EQ(textOf(QStringLiteral("tituloResumen")), "Resumen — Mostrador 1");
    // Amounts arrive in cents and show as pesos with two decimals: 970000 reads "$9700.00" and
    // zero still gets its row. The comparison also fixes the order of the rows.
    EXPECT_EQ(resumen(), (QStringList{"Monto inicial $5000.00", "Ventas $12500.00", "Ingresos $200.00",
                                      "Retiros $500.00", "Total efectivo $9700.00", "Total tarjeta $3000.00",
                                      "Total transferencia $1500.00", "Total Mercado Pago $0.00",
                                      "Total cuenta corriente $1500.00"}));
    // The note belongs to a register that has yet to be synchronised, and this one came from the
    // service.
    EXPECT_EQ(shown(QStringLiteral("pendienteSync")), nullptr);
    EXPECT_EQ(page->scaffold()->title(), "Caja");
    EXPECT_EQ(page->scaffold()->section(), AppSection::caja);
    test::grabToPng(page, "caja_abierta");

    // Without a counter name the card is just "Resumen".
    OJson sinNombre = test::cajaAbiertaJson();
    sinNombre["nombre_dispositivo"] = nullptr;
    service.on("GET", "/caja/actual", Answer::json(sinNombre));
    pressRefresh();
    EXPECT_TRUE(test::waitUntil([&] { return textOf(QStringLiteral("tituloResumen")) == "Resumen"; }));
}

TEST_F(CajaScreenTest, ALongCounterNameIsCutWithAnEllipsisInsideTheCard) {
    OJson larga = test::cajaAbiertaJson();
    const QString nombre = QStringLiteral("Mostrador principal de la recepción del primer piso junto a la escalera "
                                          "mecánica y la máquina de café del fondo a la derecha");
    larga["nombre_dispositivo"] = nombre.toStdString();
    service.on("GET", "/caja/actual", Answer::json(larga));
    auto *page = abrirPagina();
    ASSERT_TRUE(waitShown(QStringLiteral("resumenCard")));
    // Lets pending layout work finish, since the widths measured below mean nothing until the
    // label has its final size.
    test::processEvents();
    auto *titulo = shown<ElidedLabel>(QStringLiteral("tituloResumen"));
    ASSERT_NE(titulo, nullptr);
    // text() keeps the whole name and only the drawn line is cut, so the two are checked
    // separately.
    EXPECT_EQ(titulo->text(), "Resumen — " + nombre);
    const QStringList lines = titulo->visibleLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(QChar(0x2026))) << lines.first().toStdString();
    // Measured in the label's own font: the cut line, ellipsis included, has to fit the label's
    // width.
    EXPECT_LE(QFontMetrics(titulo->font()).horizontalAdvance(lines.first()), titulo->width());
    auto *card = shown(QStringLiteral("resumenCard"));
    // The card's right edge is turned into page coordinates first, as the card's own x starts from
    // its parent.
    EXPECT_LE(card->mapTo(page, QPoint(card->width(), 0)).x(), page->width()) << "the card stays on the page";

    // A dialog over the card: grabbed where it shows, its edge apart from the white card.
    click(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(waitDialog<MovimientoDialog>());
    QDialog *d = dialog<MovimientoDialog>();
    // Centres the dialog across the card, 24 pixels below its top, so the dialog's edge lies over
    // white.
    d->move(card->mapToGlobal(QPoint(card->width() / 2 - d->width() / 2, 24)));
    test::processEvents();
    // Grabbing the page leaves out the dialog, which is a window of its own. It is painted in
    // afterwards, at the distance between the two global origins.
    QPixmap shot = page->grab();
    {
        // The painter lives in its own block so that it is finished with the pixmap before the
        // picture is saved.
        QPainter p(&shot);
        p.drawPixmap(d->mapToGlobal(QPoint(0, 0)) - page->mapToGlobal(QPoint(0, 0)), d->grab());
    }
    // Saving a pixmap does not create missing directories, so the directory is made first.
    QDir().mkpath(VELMORA_SCREENSHOT_DIR);
    EXPECT_TRUE(shot.save(VELMORA_SCREENSHOT_DIR "/caja_dialogo_sobre_el_resumen.png"));
    const QImage edge = d->grab().toImage();
    // Samples the leftmost pixel at half height. White has a lightness of 255, so a value under
    // 220 means the dialog has an edge that stands out from the card.
    EXPECT_LT(edge.pixelColor(0, edge.height() / 2).lightness(), 220);
    d->reject();
}

TEST_F(CajaScreenTest, ARegisterOpenedWithoutConnectionShowsTheAmberNoteAndNoSummary) {
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    // The opening form starts from this stored name, which is how a register opened without the
    // service still gets the title "Resumen — Mostrador 2".
    fakes.secureStore->values.insert(QStringLiteral("device_nombre"), QStringLiteral("Mostrador 2"));
    auto *page = abrirPagina();
    // No answer from here on.
    service.on("GET", "/caja/actual", Answer::dropped());
    // A dropped connection is not an answer of failure: the opening goes to the local database and
    // the page shows it as open, waiting to be synchronised.
    service.on("POST", "/caja/abrir", Answer::dropped());
    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(waitDialog<AbrirCajaDialog>());
    type(QStringLiteral("montoInicial"), QStringLiteral("1500"));
    click(QStringLiteral("abrir"));
    ASSERT_TRUE(waitShown(QStringLiteral("pendienteSync")));
    EXPECT_EQ(textOf(QStringLiteral("sinResumen")), "Sin conexión: el resumen se actualiza al sincronizar.");
    EXPECT_EQ(textOf(QStringLiteral("tituloResumen")), "Resumen — Mostrador 2");
    // The totals come from the service, so a register known only locally shows the note in place
    // of rows, while moving and closing stay available.
    EXPECT_TRUE(resumen().isEmpty());
    EXPECT_EQ(visibleButtons(), (QStringList{"registrarMovimiento", "cerrarCaja"}));
    test::grabToPng(page, "caja_abierta_sin_conexion");
}

TEST_F(CajaScreenTest, LoadingFailureAndRefresh) {
    // Holds the failing answer so that the loading state is certain to be on screen when it is
    // checked.
    test::CompuertaPorTurnos carga;
    service.on("GET", "/caja/actual", carga.retener(Answer::json(500, {{"message", "Error"}})));
    auto *page = open(new CajaScreen);
    EXPECT_NE(shown(QStringLiteral("cargando")), nullptr);
    carga.abrir();
    ASSERT_TRUE(waitShown(QStringLiteral("mensaje")));
    EXPECT_EQ(textOf(QStringLiteral("mensaje")), "No pudimos cargar el estado de la caja.");
    test::grabToPng(page, "caja_error");

    // The good answer is in place before F5, and the failed page has to recover from that one key
    // press.
    service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
    // F5 on the page is the refresh as well.
    pressF5();
    EXPECT_TRUE(waitShown(QStringLiteral("resumenCard")));
}

TEST_F(CajaScreenTest, OpeningAsksForTheAmountAndTheCounterNameAndStoresTheName) {
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    fakes.secureStore->values.insert(QStringLiteral("device_nombre"), QStringLiteral("Mostrador 1"));
    auto *page = abrirPagina();
    test::grabToPng(page, "caja_cerrada");

    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(waitDialog<AbrirCajaDialog>());
    auto *nombre = shown<AppTextField>(QStringLiteral("nombreMostrador"));
    // The stored name is read after the dialog opens, so the field may still be empty at first.
    EXPECT_TRUE(test::waitUntil([&] { return nombre->text() == "Mostrador 1"; }));
    // Focus is held by the line edit inside the field, not by the field itself, so that inner
    // widget is compared.
    EXPECT_EQ(dialog<AbrirCajaDialog>()->focusWidget(), shown<AppTextField>(QStringLiteral("montoInicial"))->lineEdit());

    // Unreadable, negative or huge amounts leave the dialog open, say why and send nothing.
    const std::pair<QString, QString> rechazos[] = {
        {"", "Ingresá un monto."},
        {"1.234,5", "Ingresá solo números, con coma o punto para los centavos."},
        {"-1", "El monto no puede ser negativo."},
        {"abc", "Ingresá solo números, con coma o punto para los centavos."},
        {"12345678901234", "El monto es demasiado grande."},
    };
    // The attempts share one dialog, so each message must replace the one before. "1.234,5" is
    // refused because it uses both separators, while "2,5" is accepted further down.
    for (const auto &[typed, motivo] : rechazos) {
        SCOPED_TRACE(typed.toStdString());
        type(QStringLiteral("montoInicial"), typed);
        click(QStringLiteral("abrir"));
        // Gives the dialog the chance to close or send before the test checks that it did neither.
        test::processEvents();
        ASSERT_NE(dialog<AbrirCajaDialog>(), nullptr);
        EXPECT_EQ(shown<AppTextField>(QStringLiteral("montoInicial"))->errorText(), motivo);
    }
    test::grabToPng(dialog<AbrirCajaDialog>(), "caja_dialogo_abrir_rechazo");
    EXPECT_TRUE(service.requests("POST", "/caja/abrir").empty());

    type(QStringLiteral("nombreMostrador"), QStringLiteral("  Caja del fondo  "));
    type(QStringLiteral("montoInicial"), QStringLiteral("2,5"));
    test::grabToPng(dialog<AbrirCajaDialog>(), "caja_dialogo_abrir");
    test::CompuertaPorTurnos apertura;
    // The opening is held back so the busy page can be seen. The read is already scripted with the
    // same c2, so the reload agrees with what the opening returned.
    service.on("POST", "/caja/abrir", apertura.retener(Answer::json(test::cajaAbiertaJson("c2"))));
    service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson("c2")));
    click(QStringLiteral("abrir"));
    // The dialog goes away while the request is still held, so waiting is the page's business and
    // not the dialog's.
    ASSERT_TRUE(waitNoDialog());
    // While the request runs the page is busy.
    EXPECT_TRUE(test::waitUntil([&] { return page->isBusy(); }));
    // The button is disabled when the page next renders, which may come after isBusy() has turned
    // true, so it gets its own wait.
    EXPECT_TRUE(test::waitUntil([&] {
        auto *b = shown<QAbstractButton>(QStringLiteral("abrirCaja"));
        return b && !b->isEnabled();
    }));
    apertura.abrir();
    ASSERT_TRUE(waitShown(QStringLiteral("resumenCard")));
    EXPECT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));
    // The spaces typed around the name are trimmed both in the store and in the request.
    EXPECT_EQ(fakes.secureStore->values.value(QStringLiteral("device_nombre")), "Caja del fondo");
    const auto sent = service.requests("POST", "/caja/abrir");
    ASSERT_EQ(sent.size(), 1u);
    // Compared as text, so the order of the keys counts too. The id differs on each run and is
    // taken out first; cuerpoSinId() also checks that it came first.
    EXPECT_EQ(test::cuerpoSinId(sent[0]), R"({"monto_inicial":250,"device_id":"dev-1","nombre_dispositivo":"Caja del fondo"})");
}

TEST_F(CajaScreenTest, AnEmptyCounterNameIsStoredEmptyAndAnOpeningAmountOfZeroIsAccepted) {
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    fakes.secureStore->values.insert(QStringLiteral("device_nombre"), QStringLiteral("Viejo"));
    auto *page = abrirPagina();
    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(waitDialog<AbrirCajaDialog>());
    EXPECT_TRUE(test::waitUntil([&] {
        auto *nombre = shown<AppTextField>(QStringLiteral("nombreMostrador"));
        return nombre && nombre->text() == "Viejo";
    }));
    // A name of spaces only is trimmed to nothing. It goes out as null but is stored as an empty
    // string, replacing "Viejo".
    type(QStringLiteral("nombreMostrador"), QStringLiteral("   "));
    // Zero is a valid opening amount, though a movement of zero is refused.
    type(QStringLiteral("montoInicial"), QStringLiteral("0"));
    service.on("POST", "/caja/abrir", Answer::json(test::cajaAbiertaJson()));
    click(QStringLiteral("abrir"));
    EXPECT_TRUE(test::waitUntil([&] { return !service.requests("POST", "/caja/abrir").empty(); }));
    EXPECT_EQ(test::cuerpoSinId(service.requests("POST", "/caja/abrir").at(0)),
              R"({"monto_inicial":0,"device_id":"dev-1","nombre_dispositivo":null})");
    EXPECT_EQ(fakes.secureStore->values.value(QStringLiteral("device_nombre")), "");
    // value() also gives an empty string for a missing key, so this check is what tells a name
    // stored empty from one that was removed.
    EXPECT_TRUE(fakes.secureStore->values.contains(QStringLiteral("device_nombre")));
    // The reload after the opening.
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/caja/actual").size() == 2 && !page->isBusy(); }));
}

TEST_F(CajaScreenTest, CancellingADialogChangesNothing) {
    service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
    auto *page = abrirPagina();
    for (const char *boton : {"registrarMovimiento", "cerrarCaja"}) {
        SCOPED_TRACE(boton);
        click(QString::fromLatin1(boton));
        // Both buttons go through the same steps, so this waits for whichever dialog opens without
        // naming its type.
        ASSERT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
        click(QStringLiteral("cancelar"));
        ASSERT_TRUE(waitNoDialog());
        EXPECT_FALSE(page->isBusy());
    }
    // Only the register's load (the top bar's bell reads the notices on its own).
    EXPECT_EQ(service.requests().size() - service.requests("GET", "/notificaciones").size(), 1u);
}

TEST_F(CajaScreenTest, AMovementNeedsAnAmountAboveZeroAndAReason) {
    service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
    auto *page = abrirPagina();
    click(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(waitDialog<MovimientoDialog>());
    // Money in is the starting choice, and picking "retiro" has to release it, as the two exclude
    // each other.
    EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("ingreso"))->isChecked());
    click(QStringLiteral("retiro"));
    EXPECT_FALSE(shown<QAbstractButton>(QStringLiteral("ingreso"))->isChecked());

    // An empty error text means that field must show none, so each attempt also checks that the
    // other field is not blamed.
    struct Intento {
        QString monto, motivo, errorMonto, errorMotivo;
    };
    // The attempts run in one dialog, so errors must clear as well as appear: the second leaves an
    // error on the reason, and the third, with the reason filled in, expects only the one on the
    // amount. The fourth expects both at once.
    const Intento intentos[] = {
        {"0", "Cambio", "El monto tiene que ser mayor a cero.", ""},
        {"12,50", "   ", "", "Ingresá el motivo."},
        {"-3", "Cambio", "El monto no puede ser negativo.", ""},
        {"", "", "Ingresá un monto.", "Ingresá el motivo."},
        {"1.234,5", "Cambio", "Ingresá solo números, con coma o punto para los centavos.", ""},
        {"99999999999999", "Cambio", "El monto es demasiado grande.", ""},
    };
    for (const Intento &i : intentos) {
        SCOPED_TRACE((i.monto + "/" + i.motivo).toStdString());
        type(QStringLiteral("monto"), i.monto);
        type(QStringLiteral("motivo"), i.motivo);
        click(QStringLiteral("confirmar"));
        test::processEvents();
        ASSERT_NE(dialog<MovimientoDialog>(), nullptr);
        EXPECT_EQ(shown<AppTextField>(QStringLiteral("monto"))->errorText(), i.errorMonto);
        EXPECT_EQ(shown<AppTextField>(QStringLiteral("motivo"))->errorText(), i.errorMotivo);
    }
    test::grabToPng(dialog<MovimientoDialog>(), "caja_dialogo_movimiento_rechazo");
    // "12,50" becomes 1250 in the request and the reason loses its outer spaces. The form was
    // refused several times before, and must still accept this.
    type(QStringLiteral("monto"), QStringLiteral("12,50"));
    type(QStringLiteral("motivo"), QStringLiteral("  Pago al proveedor "));
    test::grabToPng(dialog<MovimientoDialog>(), "caja_dialogo_movimiento");
    service.on("POST", "/caja/movimiento", Answer::json({{"id", "m1"}, {"tipo", "retiro"}, {"monto", 1250}}));
    click(QStringLiteral("confirmar"));
    ASSERT_TRUE(waitNoDialog());
    // One read for the page's load and a second after the movement, since the summary's totals
    // have changed by then.
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/caja/actual").size() == 2; }));
    EXPECT_EQ(test::cuerpoSinId(service.requests("POST", "/caja/movimiento").at(0)),
              R"({"tipo":"retiro","monto":1250,"nota":"Pago al proveedor","device_id":"dev-1"})");
    EXPECT_TRUE(waitShown(QStringLiteral("resumenCard")));
    EXPECT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));
}

TEST_F(CajaScreenTest, BusyFlipsAndReloadsKeepThePageWidgets) {
    service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
    auto *page = abrirPagina();
    // A QPointer turns null when its widget is destroyed, so these show whether a reload rebuilt
    // the page or updated it in place.
    QPointer<QWidget> card = shown(QStringLiteral("resumenCard"));
    QPointer<QAbstractButton> mover = shown<QAbstractButton>(QStringLiteral("registrarMovimiento"));
    QPointer<QAbstractButton> cerrar = shown<QAbstractButton>(QStringLiteral("cerrarCaja"));
    ASSERT_TRUE(card && mover && cerrar);

    click(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(waitDialog<MovimientoDialog>());
    type(QStringLiteral("monto"), QStringLiteral("10"));
    type(QStringLiteral("motivo"), QStringLiteral("Cambio"));
    OJson despues = test::cajaAbiertaJson();
    // The income grows from 20000 to 21000, the $10 of this movement, so "$210.00" can only come
    // from the second read.
    despues["resumen"]["ingresos"] = 21000;
    test::CompuertaPorTurnos movimiento;
    // The delay keeps the reload apart from the movement's own answer. The page has to stay busy
    // through both, because the new summary is checked as soon as it is idle, with no further
    // wait.
    service.on("GET", "/caja/actual", Answer::json(despues).after(300ms));
    service.on("POST", "/caja/movimiento",
               movimiento.retener(Answer::json({{"id", "m1"}, {"tipo", "ingreso"}, {"monto", 1000}})));
    click(QStringLiteral("confirmar"));
    // Busy: the same buttons, disabled; then the reload's summary in the same card.
    ASSERT_TRUE(test::waitUntil([&] { return page->isBusy() && mover && !mover->isEnabled(); }));
    EXPECT_FALSE(cerrar->isEnabled());
    movimiento.abrir();
    // `mover` is tested before use because it turns null if the page replaced its button, in which
    // case the wait fails and nothing is dereferenced.
    ASSERT_TRUE(test::waitUntil([&] { return !page->isBusy() && mover && mover->isEnabled(); }));
    EXPECT_TRUE(card && cerrar && cerrar->isEnabled());
    // The same object as before and not just another card of that name.
    EXPECT_EQ(shown(QStringLiteral("resumenCard")), card.data());
    EXPECT_TRUE(resumen().contains("Ingresos $210.00"));
}

TEST_F(CajaScreenTest, ClosingShowsTheExpectedCashThenTheResultWithItsDifference) {
    // The difference is kept as JSON so that a case can hold null as well as a number.
    struct Case {
        OJson diferencia;
        QString linea;
        QString color;
    };
    // The sign picks the wording and the amount is shown without it: -1250 gives "Faltan $12.50"
    // and 300 gives "Sobran $3.00". Null and 0 both count as an even close.
    const std::vector<Case> cases = {
        {-1250, "Faltan $12.50", "#e0505f"},
        {300, "Sobran $3.00", "#e8a23c"},
        {nullptr, "La caja cerró sin diferencia.", "#1e9e6f"},
        {0, "La caja cerró sin diferencia.", "#1e9e6f"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.linea.toStdString());
        // Each case closes the register, so the next one needs a fresh container that reads it as
        // open again.
        resetContainer();
        service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
        pages()->replaceAll(new CajaScreen);
        pages()->window()->show();
        ASSERT_TRUE(waitShown(QStringLiteral("resumenCard")));
        click(QStringLiteral("cerrarCaja"));
        ASSERT_TRUE(waitDialog<CerrarCajaDialog>());
        EXPECT_EQ(textOf(QStringLiteral("esperado")), "Efectivo esperado: $9700.00");
        // The sum charged to current accounts is set apart from the expected cash, because that
        // money is not in the drawer to be counted.
        EXPECT_EQ(textOf(QStringLiteral("cuentaCorriente")), "A cuenta corriente: $1500.00 (no está en el cajón)");
        EXPECT_EQ(dialog<CerrarCajaDialog>()->focusWidget(), shown<AppTextField>(QStringLiteral("montoFinal"))->lineEdit());
        if (c.diferencia == -1250) test::grabToPng(dialog<CerrarCajaDialog>(), "caja_dialogo_cerrar");

        OJson cerrada = test::cajaAbiertaJson();
        cerrada["estado"] = "cerrada";
        // 970000 less 968750 is the 1250 missing in the first case. The other cases keep these two
        // figures and change only `diferencia`, so the result line has to follow that field and
        // not a subtraction made here.
        cerrada["monto_final_declarado"] = 968750;
        cerrada["monto_final_calculado"] = 970000;
        cerrada["diferencia"] = c.diferencia;
        // The scripted read still answers with an open register. The page has to show "sinCaja"
        // from the closing's own answer, as another read would bring the register back.
        service.on("POST", "/caja/cerrar", Answer::json(cerrada));
        type(QStringLiteral("montoFinal"), QStringLiteral("9687,5"));
        click(QStringLiteral("cerrar"));
        ASSERT_TRUE(waitDialog<ResultadoCierreDialog>());
        // The raw body is compared here: unlike an opening or a movement, a closing carries no id
        // to take out.
        EXPECT_EQ(service.requests("POST", "/caja/cerrar").back().body,
                  R"({"monto_final_declarado":968750,"device_id":"dev-1"})");
        auto *resultado = dialog<ResultadoCierreDialog>();
        EXPECT_EQ(resultado->windowTitle(), "Caja cerrada");
        QStringList lineas;
        for (QLabel *l : resultado->findChildren<QLabel *>(QStringLiteral("linea"))) lineas << l->text();
        EXPECT_EQ(lineas, (QStringList{"Calculado: $9700.00", "Declarado: $9687.50", "Tarjeta: $3000.00",
                                       "Transferencia: $1500.00", "Cuenta corriente: $1500.00"}));
        auto *linea = resultado->findChild<QLabel *>(QStringLiteral("resultado"));
        ASSERT_NE(linea, nullptr);
        EXPECT_EQ(linea->text(), c.linea);
        EXPECT_TRUE(linea->styleSheet().contains(c.color)) << linea->styleSheet().toStdString();
        EXPECT_TRUE(linea->styleSheet().contains("700"));
        if (c.diferencia == -1250) test::grabToPng(resultado, "caja_resultado_cierre");
        // The register is closed behind the result.
        EXPECT_TRUE(waitShown(QStringLiteral("sinCaja")));
        click(QStringLiteral("aceptar"));
        ASSERT_TRUE(waitNoDialog());
    }
}

TEST_F(CajaScreenTest, TheCloseDialogLeavesOutWhatItDoesNotKnow) {
    OJson sinCuenta = test::cajaAbiertaJson();
    // With nothing charged to current accounts, the dialog leaves the line out and does not show
    // it as $0.00.
    sinCuenta["resumen"] = test::cajaResumenJson(0);
    service.on("GET", "/caja/actual", Answer::json(sinCuenta));
    abrirPagina();
    click(QStringLiteral("cerrarCaja"));
    ASSERT_TRUE(waitDialog<CerrarCajaDialog>());
    EXPECT_EQ(shown(QStringLiteral("cuentaCorriente")), nullptr);
    // Amounts the form refuses leave it open, and an empty one is refused as well: the counted
    // cash has to be typed, even if it is zero.
    for (const QString &typed : {QStringLiteral("-1"), QStringLiteral("x"), QStringLiteral("")}) {
        type(QStringLiteral("montoFinal"), typed);
        click(QStringLiteral("cerrar"));
        test::processEvents();
        EXPECT_NE(dialog<CerrarCajaDialog>(), nullptr);
    }
    click(QStringLiteral("cancelar"));
    ASSERT_TRUE(waitNoDialog());

    // A period read from the local table has no summary.
    auto *cerrar = CerrarCajaDialog::abrir(pages()->top(), std::nullopt, [](std::optional<qint64>) {});
    EXPECT_EQ(cerrar->findChild<QLabel *>(QStringLiteral("esperado"))->text(),
              "Sin conexión: el total esperado se calcula al sincronizar.");
    EXPECT_EQ(cerrar->findChild<QLabel *>(QStringLiteral("cuentaCorriente")), nullptr);
    cerrar->reject();
}

TEST_F(CajaScreenTest, ClosingWithoutConnectionShowsTheDeclaredAmountOnly) {
    service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
    abrirPagina();
    // Only the closing is dropped. The register had been read with its summary, yet the result
    // must not present those earlier totals as the final count.
    service.on("POST", "/caja/cerrar", Answer::dropped());
    click(QStringLiteral("cerrarCaja"));
    ASSERT_TRUE(waitDialog<CerrarCajaDialog>());
    type(QStringLiteral("montoFinal"), QStringLiteral("9700"));
    click(QStringLiteral("cerrar"));
    ASSERT_TRUE(waitDialog<ResultadoCierreDialog>());
    auto *resultado = dialog<ResultadoCierreDialog>();
    EXPECT_EQ(resultado->windowTitle(), "Caja cerrada sin conexión");
    QStringList lineas;
    for (QLabel *l : resultado->findChildren<QLabel *>(QStringLiteral("linea"))) lineas << l->text();
    // The declared amount is all that is known here, so the calculated total and the difference
    // give way to a sentence, and there is no "resultado" label either.
    EXPECT_EQ(lineas, (QStringList{"Declarado: $9700.00",
                                   "El total calculado y la diferencia se van a ver una vez que sincronice."}));
    EXPECT_EQ(resultado->findChild<QLabel *>(QStringLiteral("resultado")), nullptr);
    test::grabToPng(resultado, "caja_resultado_cierre_sin_conexion");
    EXPECT_TRUE(waitShown(QStringLiteral("sinCaja")));
}

TEST_F(CajaScreenTest, AFailedActionShowsItsMessageAndLeavesTheRegisterAsItWas) {
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    auto *page = abrirPagina();
    // A 422 is a clear refusal, so nothing is kept as uncertain: the next press on "Abrir caja"
    // goes straight to the form, and the same holds after the 400 below.
    service.on("POST", "/caja/abrir",
               Answer::json(422, {{"message", "Ya hay una caja abierta en este dispositivo"}, {"errors", OJson::object()}}));
    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(waitDialog<AbrirCajaDialog>());
    type(QStringLiteral("montoInicial"), QStringLiteral("100"));
    click(QStringLiteral("abrir"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Ya hay una caja abierta en este dispositivo")));
    EXPECT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));
    EXPECT_NE(shown(QStringLiteral("sinCaja")), nullptr);
    // The page shows its buttons enabled again on its next render.
    EXPECT_TRUE(test::waitUntil([&] {
        auto *b = shown<QAbstractButton>(QStringLiteral("abrirCaja"));
        return b && b->isEnabled();
    }));

    // Without a message in the answer: the general one. A failure that is no request: its text.
    service.on("POST", "/caja/abrir", Answer::json(400, OJson::object()));
    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(waitDialog<AbrirCajaDialog>());
    type(QStringLiteral("montoInicial"), QStringLiteral("100"));
    click(QStringLiteral("abrir"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Ocurrió un error. Intentá de nuevo.")));
    // The page must be idle before the next press, as its buttons are disabled while an action
    // runs.
    EXPECT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));

    // The device id cannot be read: the failure's own text.
    fakes.secureStore->values.remove(QStringLiteral("device_id"));
    // The id is removed and reads fail too, so the action stops before it has anything to send and
    // the store's own error text reaches the user.
    fakes.secureStore->failReads = true;
    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(waitDialog<AbrirCajaDialog>());
    type(QStringLiteral("montoInicial"), QStringLiteral("100"));
    click(QStringLiteral("abrir"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("keychain read failed")));
    EXPECT_TRUE(waitNoDialog());
    EXPECT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));

    // The counter name cannot be stored: the dialog says why and stays open.
    fakes.secureStore->failReads = false;
    // Reads work again, so the failure shown next comes from storing the counter name. That
    // happens before the dialog closes, and so what was typed stays in front of the user.
    fakes.secureStore->failWrites = true;
    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(waitDialog<AbrirCajaDialog>());
    type(QStringLiteral("montoInicial"), QStringLiteral("100"));
    click(QStringLiteral("abrir"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("keychain write failed")));
    EXPECT_NE(dialog<AbrirCajaDialog>(), nullptr);
    // The two requests are those answered with 422 and 400. Neither of the store's failures let an
    // opening reach the service.
    EXPECT_EQ(service.requests("POST", "/caja/abrir").size(), 2u);
    EXPECT_NE(shown(QStringLiteral("sinCaja")), nullptr);
}

TEST_F(CajaScreenTest, HistoryAndDevicesAreOpenedFromTheTitleRow) {
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    service.on("GET", "/caja/historial",
               Answer::json({{"data", OJson::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}));
    abrirPagina();
    click(QStringLiteral("historial"));
    ASSERT_TRUE(waitForTop<CajaHistorialScreen>());
    // The way back exists here because the history lies on top of the register page. Opened as the
    // only page, it has none.
    click(QStringLiteral("volver"));
    ASSERT_TRUE(waitForTop<CajaScreen>());
    service.on("GET", "/dispositivos", Answer::json(OJson::array()));
    click(QStringLiteral("dispositivos"));
    ASSERT_TRUE(waitForTop<DispositivosListScreen>());
    // The scaffold is looked up under the page on top, so the title checked is that of the devices
    // page and not of the register below it.
    auto *scaffold = pages()->top()->findChild<AppScaffold *>();
    ASSERT_NE(scaffold, nullptr);
    EXPECT_EQ(scaffold->title(), "Dispositivos");
}

TEST_F(CajaScreenTest, TheSectionOpensThisPageAndSigningOutLeavesIt) {
    // A user with no permissions at all still gets the section. What they may do in it is decided
    // by the buttons on the page.
    const auto sections = app_section::buildAppSections(test::cajeroDeCaja({}));
    const auto it = std::find_if(sections.begin(), sections.end(), [](const auto &s) { return s.section == AppSection::caja; });
    ASSERT_NE(it, sections.end());
    EXPECT_TRUE(it->visible);
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    // Opens the page through the section's own builder, which ties the menu entry to CajaScreen.
    open(it->builder());
    ASSERT_TRUE(waitForTop<CajaScreen>());
    ASSERT_TRUE(waitShown(QStringLiteral("sinCaja")));

    service.on("POST", "/logout", Answer::empty());
    test::runSync(controller()->logout());
    EXPECT_TRUE(waitForTop<LoginScreen>());
}

TEST_F(CajaScreenTest, ThePageMayCloseWhileAnActionRuns) {
    service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
    abrirPagina();
    OJson cerrada = test::cajaAbiertaJson();
    cerrada["estado"] = "cerrada";
    test::CompuertaPorTurnos cierre;
    service.on("POST", "/caja/cerrar", cierre.retener(Answer::json(cerrada)));
    click(QStringLiteral("cerrarCaja"));
    ASSERT_TRUE(waitDialog<CerrarCajaDialog>());
    type(QStringLiteral("montoFinal"), QStringLiteral("10"));
    click(QStringLiteral("cerrar"));
    // The request has to be on its way before the page goes, or the test would only show a closing
    // that was never sent.
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", "/caja/cerrar").size() == 1; }));
    // Replaces the register page while its closing is still unanswered, so the answer arrives with
    // no page left to receive it.
    pages()->replaceAll(new QWidget);
    cierre.abrir();
    // The register still closes for the rest of the run.
    EXPECT_TRUE(test::waitUntil([&] {
        // Data without a value means the state is known and no register is open. A load still
        // running or a failure does not pass.
        const auto s = container().read(caja_controller::cajaControllerProvider);
        return s.isData() && !s.value().has_value();
    }));
    // Runs what is still queued after the answer, so a callback that reaches for the closed page
    // would show itself within this test.
    test::processEvents();
}

// A movement whose outcome is unknown (a gateway's 502 after the service may have recorded
// it) is kept; the next "Registrar movimiento" shows it first: leaving sends nothing, another
// one goes under a new id, and sending it again repeats its request exactly, under its id.
TEST_F(CajaScreenTest, AMovementOfUnknownOutcomeIsShownFirstAndSentAgainUnderItsId) {
    service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
    auto *page = abrirPagina();
    // Fills in and confirms a form that is already opening. It does not press the button itself,
    // because the second movement gets to the form through "otra". Returning only when the page is
    // idle lets the caller press again at once.
    const auto mover = [&](const QString &monto) {
        ASSERT_TRUE(waitDialog<MovimientoDialog>());
        type(QStringLiteral("monto"), monto);
        type(QStringLiteral("motivo"), QStringLiteral("Cambio"));
        click(QStringLiteral("confirmar"));
        ASSERT_TRUE(test::waitUntil([&] { return !page->isBusy() && !dialog(); }));
    };
    const auto preguntaMostrada = [&] {
        return test::waitUntil([&] { return dialog() && dialog()->objectName() == QLatin1String("escrituraInciertaDialog"); });
    };
    const auto pedidos = [&] { return service.requests("POST", "/caja/movimiento"); };
    const OJson movido = {{"id", "m1"}, {"tipo", "ingreso"}, {"monto", 1000}};

    service.on("POST", "/caja/movimiento", Answer::json(502, {{"message", "Bad Gateway"}}));
    // Counted before the movement, so the wait below is met only by a read made after it.
    const size_t lecturas = service.requests("GET", "/caja/actual").size();
    click(QStringLiteral("registrarMovimiento"));
    ASSERT_NO_FATAL_FAILURE(mover(QStringLiteral("10")));
    EXPECT_TRUE(waitForMessage(resultado_incierto::mensaje()));
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/caja/actual").size() > lecturas; }))
        << "the register is read again: the movement may be in it";
    ASSERT_EQ(pedidos().size(), 1u);
    // The text of the body is kept, not the parsed JSON, so the repeat can be compared character
    // by character.
    const std::string primero = pedidos().at(0).body;

    click(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(preguntaMostrada());
    EXPECT_TRUE(shown<QLabel>(QStringLiteral("pregunta"))->text().startsWith(QStringLiteral("Ingreso de caja: Cambio por $ 10")));
    test::grabToPng(dialog(), "caja_movimiento_incierto");
    clickShown(QStringLiteral("cancelar"));
    ASSERT_TRUE(waitNoDialog());
    EXPECT_EQ(pedidos().size(), 1u) << "leaving sends nothing";

    // From here the service accepts movements, so both the new one and the one sent again are
    // settled at the first try.
    service.on("POST", "/caja/movimiento", Answer::json(movido));
    click(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(preguntaMostrada());
    // Choosing another movement leaves the first one kept. Its success must not clear the first,
    // which is why the question comes back on the next press.
    clickShown(QStringLiteral("otra"));
    ASSERT_NO_FATAL_FAILURE(mover(QStringLiteral("10")));
    ASSERT_EQ(pedidos().size(), 2u);
    EXPECT_NE(OJson::parse(pedidos().at(1).body).at("id"), OJson::parse(primero).at("id"))
        << "another movement of the same amount is another movement";

    click(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(preguntaMostrada()) << "the first one is still unsettled";
    clickShown(QStringLiteral("reenviar"));
    ASSERT_TRUE(test::waitUntil([&] { return pedidos().size() == 3u && !page->isBusy(); }));
    // The new movement had the same amount and reason, so only an equal body, id included, shows
    // that the first one was repeated.
    EXPECT_EQ(pedidos().at(2).body, primero) << "sent again as it went, under its id";

    // The repeat was answered, so the guard has let go of the entry and the press leads straight
    // to an empty form.
    click(QStringLiteral("registrarMovimiento"));
    EXPECT_TRUE(waitDialog<MovimientoDialog>()) << "nothing is left unsettled";
}
