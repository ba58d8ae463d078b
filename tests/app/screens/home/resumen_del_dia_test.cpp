// The home page's status cards and sales panel: their texts, colours and borders for each
// state they can be given, the neutral face of a failure with nothing kept, and the greeting.
#include "screens/home/panel_ventas.h"
#include "screens/home/resumen_del_dia.h"
#include "screens/home/tarjetas_de_estado.h"

#include "app_fixture.h"
#include "core/theme/palette.h"
#include "signed_in.h"

#include <QTime>

namespace resumen_test {

// A finished read with its value, the state the cards get when the service has answered.
template <typename T> state::AsyncValue<T> dato(T v) { return state::AsyncValue<T>::data(std::move(v)); }
// A failure with nothing kept. Tests that need an earlier value add it with `withPrevious`, since
// the cards treat the two cases differently.
template <typename T> state::AsyncValue<T> fallido() {
    return state::AsyncValue<T>::error(std::make_exception_ptr(std::runtime_error("caído")));
}
// Loading again after `antes`, keeping it.
template <typename T> state::AsyncValue<T> recargando(T antes) {
    return state::AsyncValue<T>::loading().withPrevious(dato(std::move(antes)));
}

// Sets just the two counts, the part of the model the card's texts depend on here.
VencimientosModel vencimientos(qint64 p, qint64 v) {
    VencimientosModel m;
    m.porVencer = p;
    m.vencidos = v;
    return m;
}

NotificacionModel notificacion(const char *tipo, const char *nivel, qint64 cantidad) {
    return NotificacionModel{tipo, nivel, QStringLiteral("t"), QString(), cantidad};
}

struct Bloque {
    QString titulo, linea;
    QColor color;
};

// Uses expectations, so one wrong text still lets the other text and the colour be reported. The
// case is named by the trace of the caller.
void expectBloque(const BloqueDeEstado *b, const Bloque &e) {
    EXPECT_EQ(b->titulo(), e.titulo);
    EXPECT_EQ(b->linea(), e.linea);
    EXPECT_EQ(b->color(), e.color);
}

using ResumenDelDiaTest = test::AppFixture;

TEST_F(ResumenDelDiaTest, MembersCardFollowsAboutToExpireAndExpired) {
    EstadoSocios card([] {});
    // The title follows those about to expire and the line those already expired, independently.
    // The colour takes the worse of the two: with 2 and 2 it is red, not amber. The accent is the
    // same colour, or none when both are zero.
    const struct {
        qint64 p, v;
        Bloque bloque;
        std::optional<QColor> acento;
    } casos[] = {
        {0, 0, {"Nadie vence pronto", "Sin cuotas vencidas", palette::statusGreen}, std::nullopt},
        {1, 0, {"1 socio por vencer", "Sin cuotas vencidas", palette::statusAmber}, palette::statusAmber},
        {3, 0, {"3 socios por vencer", "Sin cuotas vencidas", palette::statusAmber}, palette::statusAmber},
        {0, 1, {"Nadie vence pronto", "1 con la cuota vencida", palette::statusRed}, palette::statusRed},
        {0, 2, {"Nadie vence pronto", "2 con la cuota vencida", palette::statusRed}, palette::statusRed},
        {2, 2, {"2 socios por vencer", "2 con la cuota vencida", palette::statusRed}, palette::statusRed},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "P " << c.p << " V " << c.v);
        card.mostrar(dato(vencimientos(c.p, c.v)));
        expectBloque(card.bloque(), c.bloque);
        EXPECT_EQ(card.acento(), c.acento);
    }
    // The card still shows the last case, 2 and 2, so its border is the red accent at 45 %
    // opacity.
    EXPECT_EQ(card.colorDelBorde(), palette::withOpacity(palette::statusRed, 0.45));

    // While the first read is running just the title is neutral; the line and the colour are
    // already those of zero counts. The border returns to the plain hairline, so the red of the
    // previous case must not linger.
    card.mostrar(state::AsyncValue<VencimientosModel>::loading());
    expectBloque(card.bloque(), {"Vencimientos", "Sin cuotas vencidas", palette::statusGreen});
    EXPECT_EQ(card.colorDelBorde(), palette::hairline);
    card.mostrar(fallido<VencimientosModel>());
    expectBloque(card.bloque(), {"Vencimientos", "Sin datos", palette::muted});
    EXPECT_EQ(card.acento(), std::nullopt);
    // A failure that keeps an earlier value shows that value, not "Sin datos".
    card.mostrar(fallido<VencimientosModel>().withPrevious(dato(vencimientos(1, 0))));
    expectBloque(card.bloque(), {"1 socio por vencer", "Sin cuotas vencidas", palette::statusAmber});
}

TEST_F(ResumenDelDiaTest, NoticesCardSplitsStockFromTheOtherNotices) {
    EstadoAvisos card([] {}, [] {});
    const Bloque stockIlegible{"Stock", "No se pudo leer el stock", palette::muted};
    const Bloque avisosIlegibles{"Avisos", "No se pudieron leer los avisos", palette::muted};
    // Quantities are added up by kind: stock 3 + 2 gives 5 products, point 3 + presupuesto 2 gives
    // 5 notices. One alert within a block turns it red. The accent follows the stock alone, so a
    // red block of other notices leaves the card without one. A stock alert with quantity 0 still
    // counts as in order.
    const struct {
        const char *caso;
        std::vector<NotificacionModel> data;
        Bloque stock, avisos;
        std::optional<QColor> acento;
        // Off by default, so just the case of an unreadable list has to set it. It tells an empty
        // list that was read from one that was not.
        bool lecturaFallida = false;
    } casos[] = {
        {"none", {}, {"Stock en orden", "Nada llegó a su mínimo", palette::statusGreen},
         {"Sin otros avisos", "Notificaciones", palette::muted}, std::nullopt},
        {"two stock notices, one an alert",
         {notificacion("stock", "alerta", 3), notificacion("stock", "aviso", 2)},
         {"5 productos para reponer", "Ver el informe de faltantes", palette::statusRed},
         {"Sin otros avisos", "Notificaciones", palette::muted}, palette::statusRed},
        {"the list could not be read", {}, stockIlegible, avisosIlegibles, std::nullopt, true},
        {"one stock notice, no alert; an alert elsewhere does not count",
         {notificacion("stock", "aviso", 1), notificacion("point", "alerta", 1)},
         {"1 producto para reponer", "Ver el informe de faltantes", palette::statusAmber},
         {"1 aviso", "Notificaciones", palette::statusRed}, palette::statusAmber},
        {"other notices only",
         {notificacion("point", "alerta", 3), notificacion("presupuesto", "aviso", 2), notificacion("stock", "alerta", 0)},
         {"Stock en orden", "Nada llegó a su mínimo", palette::statusGreen},
         {"5 avisos", "Notificaciones", palette::statusRed}, std::nullopt},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The total of 99 matches none of the cases, so a card that used it instead of the notices
        // would fail.
        card.mostrar(dato(NotificacionesModel{99, c.data, c.lecturaFallida}));
        expectBloque(card.stock(), c.stock);
        expectBloque(card.avisos(), c.avisos);
        EXPECT_EQ(card.acento(), c.acento);
    }
    card.mostrar(state::AsyncValue<NotificacionesModel>::loading());
    expectBloque(card.stock(), {"Stock en orden", "Nada llegó a su mínimo", palette::statusGreen});
    // An error state and a model marked as unreadable must lead to the same face, although they
    // reach the card by different ways.
    card.mostrar(fallido<NotificacionesModel>());
    expectBloque(card.stock(), stockIlegible);
    expectBloque(card.avisos(), avisosIlegibles);
}

TEST_F(ResumenDelDiaTest, RegisterCardTellsOpenClosedAndTheCashInIt) {
    EstadoCaja card([] {});
    CajaModel abierta;
    abierta.id = QStringLiteral("c1");
    abierta.estado = QStringLiteral("abierta");
    // A copy with a summary added, so the open register exists with and without its cash figure.
    // 1234550 hundredths are written as $ 12.345,50.
    CajaModel conResumen = abierta;
    conResumen.resumen = CajaResumenModel{};
    conResumen.resumen->totalEfectivo = 1234550;
    using Estado = state::AsyncValue<std::optional<CajaModel>>;
    // Shared by two cases: a register known to be closed, and a failed read that keeps that
    // knowledge.
    const Bloque cerrada{"Caja cerrada", "Abrila para empezar a vender", palette::muted};
    // The title speaks of the state only once a read has ended, so it is plain "Caja" while
    // loading, even when an open register is kept. The line, colour and icon do follow the kept
    // value meanwhile. A failure with nothing kept has its own line, "Sin datos", and does not
    // suggest opening the register.
    const struct {
        const char *caso;
        Estado estado;
        Bloque bloque;
        QString icono;
    } casos[] = {
        {"loading", Estado::loading(), {"Caja", "Abrila para empezar a vender", palette::muted}, "lock"},
        {"no register", dato(std::optional<CajaModel>()), cerrada, "lock"},
        {"open", dato(std::optional<CajaModel>(conResumen)),
         {"Caja abierta", "En efectivo: $ 12.345,50", palette::statusGreen}, "lock_open"},
        {"open, no summary", dato(std::optional<CajaModel>(abierta)),
         {"Caja abierta", "Sin datos del efectivo", palette::statusGreen}, "lock_open"},
        {"reloading an open one", recargando(std::optional<CajaModel>(conResumen)),
         {"Caja", "En efectivo: $ 12.345,50", palette::statusGreen}, "lock_open"},
        {"failed, nothing kept", fallido<std::optional<CajaModel>>(), {"Caja", "Sin datos", palette::muted}, "lock"},
        {"failed, closed kept", fallido<std::optional<CajaModel>>().withPrevious(dato(std::optional<CajaModel>())),
         cerrada, "lock"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        card.mostrar(c.estado);
        expectBloque(card.bloque(), c.bloque);
        EXPECT_EQ(card.bloque()->icono(), c.icono);
    }
}

TEST_F(ResumenDelDiaTest, SalesPanelShowsTodayAndItsBreakdown) {
    PanelVentas panel;
    using Desglose = std::vector<std::pair<QString, QString>>;
    panel.mostrar(state::AsyncValue<VentasEstadisticasModel>::loading());
    EXPECT_EQ(panel.total(), "—");
    EXPECT_EQ(panel.cantidad(), "Cargando…");
    panel.mostrar(fallido<VentasEstadisticasModel>());
    EXPECT_EQ(panel.total(), "—");
    EXPECT_EQ(panel.cantidad(), "Sin datos");

    VentasEstadisticasModel e;
    // A day without sales is data and shows "$ 0", unlike the dash of a value that is not known.
    // Means of payment with a zero amount get no row, so the breakdown is empty.
    panel.mostrar(dato(e));
    EXPECT_EQ(panel.total(), "$ 0");
    EXPECT_EQ(panel.cantidad(), "0 ventas");
    EXPECT_EQ(panel.desglose(), Desglose{});

    e.hoy.total = 1500;
    e.hoy.cantidad = 1;
    e.hoy.efectivo = 1500;
    e.semana.total = 99999; // other periods are not today's
    panel.mostrar(dato(e));
    EXPECT_EQ(panel.total(), "$ 15");
    EXPECT_EQ(panel.cantidad(), "1 venta");
    EXPECT_EQ(panel.desglose(), (Desglose{{"Efectivo", "$ 15"}}));

    // Starting from a fresh period clears the 1500 in cash of the step before, which would
    // otherwise stay in the breakdown.
    e.hoy = VentaResumenPeriodo{};
    // The parts below do not add up to this total, so the panel must show the total it is given
    // and not a sum of its own.
    e.hoy.total = 1000000;
    e.hoy.cantidad = 12;
    e.hoy.cuentaCorriente = 100;
    e.hoy.mercadoPagoDirecto = 250050;
    e.hoy.mercadoPago = 7700; // charged on a Point terminal: not a column of its own
    e.hoy.transferencia = 300;
    e.hoy.tarjeta = 400;
    e.hoy.efectivo = 0;
    // Reloading with a kept value: the figures stay on screen instead of going back to the dash
    // and "Cargando…".
    panel.mostrar(recargando(e));
    EXPECT_EQ(panel.total(), "$ 10.000");
    EXPECT_EQ(panel.cantidad(), "12 ventas");
    // The rows have a fixed order, whatever order the amounts were set in. Cash is zero and drops
    // out, and the Mercado Pago row is the direct amount, 250050 as $ 2.500,50, without the 7700.
    EXPECT_EQ(panel.desglose(), (Desglose{{"Tarjeta", "$ 4"},
                                          {"Transferencia", "$ 3"},
                                          {"Mercado Pago", "$ 2.500,50"},
                                          {"Cuenta corriente", "$ 1"}}));
}

TEST(ResumenDelDiaTexts, GreetingUsesTheFirstWordOfTheName) {
    const auto con = [](const char *name) { return std::optional<UserModel>(test::user(QString::fromUtf8(name))); };
    EXPECT_EQ(resumen_del_dia::saludoPara(QTime(9, 0), con("Ana María Gómez")), "Buen día, Ana");
    EXPECT_EQ(resumen_del_dia::saludoPara(QTime(13, 0), con("Beto")), "Buenas tardes, Beto");
    // The first word is what stands before the first space, so a name that begins with a space
    // gives an empty one. The greeting then drops the comma and the name, as it does for an empty
    // name or no user.
    EXPECT_EQ(resumen_del_dia::saludoPara(QTime(21, 0), con(" Ana")), "Buenas noches");
    EXPECT_EQ(resumen_del_dia::saludoPara(QTime(21, 0), con("")), "Buenas noches");
    EXPECT_EQ(resumen_del_dia::saludoPara(QTime(9, 0), std::nullopt), "Buen día");

    std::vector<AppSectionRecord> todas = app_section::buildAppSections(test::user("Ana", {"admin_comercio"}));
    const auto accesos = resumen_del_dia::seccionesDeAcceso(todas);
    // The list for this user holds the new sale section once, so the tiles are one fewer; the loop
    // then confirms that it is that section which was left out.
    EXPECT_EQ(accesos.size(), todas.size() - 1);
    for (const auto &r : accesos) EXPECT_NE(r.section, AppSection::nuevaVenta);
}

} // namespace resumen_test
