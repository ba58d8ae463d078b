// The forms that build lines (a purchase, a quote, a delivery note, a credit note) on a short
// window and when the window changes size under them: the choices are in sight and one can be
// picked, the line made is in sight and drawn clear of what lies under the lines, and the save
// button can be reached.
#include "app/screens/compras/compras_pages_fixture.h"

#include "core/widgets/form_dialog.h"
#include "models/venta_model.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/nota_credito_form_screen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <ostream>

using namespace std::chrono_literals;
using test::Answer;
using test::OJson;
using test::waitUntil;

namespace formularios_ventana_chica {

// Four look-alikes at different prices: only the list tells them apart.
OJson cuatroAguas() {
    OJson data = OJson::array();
    for (const auto &[id, precio] : std::vector<std::pair<const char *, qint64>>{
             {"ag1", 90000}, {"ag2", 120000}, {"ag3", 150000}, {"ag4", 171000}})
        data.push_back({{"id", id}, {"descripcion", "Agua mineral 1,5 l"}, {"precio_costo", 500},
                        {"precio_venta", precio}, {"stock_actual", 20}});
    return test::paginaConRegistros(data);
}

// Sale 12 of four lines.
OJson ventaDeCuatroLineas() {
    OJson items = OJson::array();
    for (const char *id : {"i1", "i2", "i3", "i4"})
        items.push_back({{"id", id}, {"articulo", {{"descripcion", std::string("Agua ") + id}}}, {"cantidad", 2},
                         {"precio_unitario", 1000}, {"subtotal", 2000}});
    return {{"id", "v1"}, {"numero", 12}, {"total", 8000}, {"forma_pago", "efectivo"}, {"tipo_comprobante", "ticket"},
            {"estado", "completada"}, {"created_at", "2025-03-05T12:07:00Z"}, {"items", items}};
}

// The part of `w` drawn in its window: its rectangle cut by every widget around it.
QRect aLaVista(QWidget *w) {
    if (!w || !w->isVisible()) return {};
    QWidget *ventana = w->window();
    QRect r(w->mapTo(ventana, QPoint(0, 0)), w->size());
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        r &= QRect(p->mapTo(ventana, QPoint(0, 0)), p->size());
    return r;
}
bool enteroALaVista(QWidget *w) {
    return w && !aLaVista(w).isEmpty() && aLaVista(w) == QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

enum class Forma { compra, presupuesto, remito, notaCredito };

struct Caso {
    Forma forma;
    QSize inicial; // the search and the choice
    QSize final;   // the window after it, with the line made
};

const char *nombreDe(Forma f) {
    switch (f) {
    case Forma::compra: return "compra";
    case Forma::presupuesto: return "presupuesto";
    case Forma::remito: return "remito";
    case Forma::notaCredito: return "nota_credito";
    }
    return "?";
}

QString tamano(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// The window to PNG; on a real display (xcb) also as the screen shows it, beside it.
void grabar(QWidget *ventana, const QString &nombre) {
    const QString ruta = test::grabToPng(ventana, nombre);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QString enPantalla = ruta;
    enPantalla.replace(QStringLiteral(".png"), QStringLiteral("_x11.png"));
    ventana->screen()->grabWindow(ventana->winId()).save(enPantalla);
}

void PrintTo(const Caso &c, std::ostream *os) {
    *os << nombreDe(c.forma) << "_" << tamano(c.inicial).toStdString() << "_a_" << tamano(c.final).toStdString();
}

std::vector<Caso> casos() {
    std::vector<Caso> out;
    for (Forma f : {Forma::compra, Forma::presupuesto, Forma::remito, Forma::notaCredito})
        for (auto [inicial, final] : std::vector<std::pair<QSize, QSize>>{{QSize(800, 600), QSize(800, 600)},
                                                                          {QSize(1024, 768), QSize(800, 600)},
                                                                          {QSize(800, 600), QSize(1024, 768)}})
            out.push_back({f, inicial, final});
    return out;
}

class FormularioEnVentanaChica : public test::ComprasPagesFixture, public ::testing::WithParamInterface<Caso> {
protected:
    test::FakeTimers timers;
    test::FakeTimersScope timersScope{timers};

    void SetUp() override {
        ComprasPagesFixture::SetUp();
        service.on("GET", "/articulos", Answer::json(cuatroAguas()));
        service.on("GET", "/ventas/v1/notas-credito", Answer::json(OJson::array()));
    }
    Forma forma() const { return GetParam().forma; }
    bool conBusqueda() const { return forma() != Forma::notaCredito; }

    void abrir() {
        nav->resize(GetParam().inicial);
        open(new QWidget);
        switch (forma()) {
        case Forma::compra: open(new CompraFormScreen); break;
        case Forma::presupuesto: open(new PresupuestoFormScreen(std::nullopt)); break;
        case Forma::remito: open(new RemitoFormScreen); break;
        case Forma::notaCredito:
            open(new NotaCreditoFormScreen(VentaModel::fromJson(Json::parse(ventaDeCuatroLineas().dump()))));
            ASSERT_TRUE(waitUntil([&] { return pedidos("GET", "/ventas/v1/notas-credito") >= 1; }));
            break;
        }
        test::processEvents(5);
    }
    ArticuloSearchField *busqueda() const { return pages()->top()->findChild<ArticuloSearchField *>(); }

    // The four choices: the search's results for "agua", or the sale's lines.
    std::vector<QWidget *> opciones() {
        std::vector<QWidget *> out;
        if (!conBusqueda()) {
            for (QWidget *w : pages()->top()->findChildren<QWidget *>(QStringLiteral("linea"))) out.push_back(w);
            return out;
        }
        QLineEdit *campo = busqueda()->campo()->lineEdit();
        campo->setFocus();
        QTest::keyClicks(campo, "agua");
        timers.advance(350ms);
        EXPECT_TRUE(waitUntil([&] { return busqueda()->resultados().size() == 4; }));
        test::processEvents(5);
        for (int i = 0; i < 4; ++i) out.push_back(busqueda()->filaResultado(i));
        return out;
    }

    // Picks `opcion` as the user does: a click on the result and "Agregar" in its line's
    // dialog, or "Uno más" on the sale's line.
    void elegir(QWidget *opcion) {
        if (!conBusqueda()) {
            QTest::mouseClick(opcion->findChild<QAbstractButton *>(QStringLiteral("mas")), Qt::LeftButton);
            return;
        }
        QTest::mouseClick(opcion, Qt::LeftButton);
        ASSERT_TRUE(waitDialog<FormDialog>());
        QTest::mouseClick(dialog<FormDialog>()->botonConfirmar(), Qt::LeftButton);
        ASSERT_TRUE(waitNoDialog());
    }
    // The second choice made the form's one line.
    void comprobarEleccion() {
        switch (forma()) {
        case Forma::compra: {
            const auto &l = top<CompraFormScreen>()->lineas();
            ASSERT_EQ(l.size(), 1u);
            EXPECT_EQ(l.at(0).articulo.id, "ag2");
            break;
        }
        case Forma::presupuesto: {
            const auto &l = top<PresupuestoFormScreen>()->lineas();
            ASSERT_EQ(l.size(), 1u);
            EXPECT_EQ(l.at(0).articuloId, "ag2");
            break;
        }
        case Forma::remito: {
            const auto &l = top<RemitoFormScreen>()->lineas();
            ASSERT_EQ(l.size(), 1u);
            EXPECT_EQ(l.at(0).articulo.id, "ag2");
            break;
        }
        case Forma::notaCredito:
            EXPECT_EQ(top<NotaCreditoFormScreen>()->cantidadesADevolver(), (std::vector<qint64>{0, 1, 0, 0}));
            break;
        }
    }
    // The row of the line made.
    QWidget *lineaHecha() {
        const QList<QWidget *> filas = pages()->top()->findChildren<QWidget *>(QStringLiteral("linea"));
        QList<QWidget *> vistas;
        for (QWidget *w : filas)
            if (w->isVisible()) vistas << w;
        if (conBusqueda()) return vistas.size() == 1 ? vistas.at(0) : nullptr;
        return vistas.size() == 4 ? vistas.at(1) : nullptr;
    }
    // What lies right under the lines: the total, or the reason of a credit note.
    QWidget *debajoDeLasLineas() const {
        return shown(QString::fromLatin1(forma() == Forma::notaCredito ? "motivo" : "total"));
    }
    // The area the lines are drawn in: the scroll area's viewport around them.
    static QWidget *areaDeLineas(QWidget *linea) {
        for (QWidget *p = linea->parentWidget(); p; p = p->parentWidget())
            if (auto *s = qobject_cast<QScrollArea *>(p)) return s->viewport();
        return nullptr;
    }
    QAbstractButton *botonGuardar() const {
        switch (forma()) {
        case Forma::compra: return shown<QAbstractButton>(QStringLiteral("registrar"));
        case Forma::presupuesto: return shown<QAbstractButton>(QStringLiteral("guardar"));
        case Forma::remito: return shown<QAbstractButton>(QStringLiteral("generar"));
        case Forma::notaCredito: return shown<QAbstractButton>(QStringLiteral("generar"));
        }
        return nullptr;
    }
    // The save answered the click: the form's first check, or the delivery note's question.
    bool guardarRespondio() {
        switch (forma()) {
        case Forma::compra: return waitForMessage(QStringLiteral("Elegí un proveedor"));
        case Forma::presupuesto: return waitUntil([&] { return pedidos("POST", "/presupuestos") == 1; });
        case Forma::remito: return waitDialog<FormDialog>();
        case Forma::notaCredito: return waitForMessage(QStringLiteral("Contá el motivo de la devolución"));
        }
        return false;
    }
    // formulario_<form>_<first size>_a_<last size>_<what>_<size now>
    QString png(const char *que, QSize s) const {
        return QStringLiteral("formulario_%1_%2_a_%3_%4_%5")
            .arg(QString::fromLatin1(nombreDe(forma())), tamano(GetParam().inicial), tamano(GetParam().final),
                 QString::fromLatin1(que), tamano(s));
    }
};

TEST_P(FormularioEnVentanaChica, TheChoicesAndTheLineMadeAreInSightAndSaveCanBeReached) {
    service.on("POST", "/presupuestos", Answer::json(422, {{"message", "Revisá el presupuesto"}}));
    ASSERT_NO_FATAL_FAILURE(abrir());
    QWidget *ventana = pages()->window();
    ASSERT_EQ(ventana->size(), GetParam().inicial);

    // At least two of the four choices lie whole inside the window.
    const std::vector<QWidget *> filas = opciones();
    ASSERT_EQ(filas.size(), 4u);
    int vistas = 0;
    for (QWidget *f : filas) vistas += enteroALaVista(f) ? 1 : 0;
    EXPECT_GE(vistas, 2) << "choices whole in sight";
    EXPECT_TRUE(enteroALaVista(filas.at(1))) << "the second choice";
    grabar(ventana, png("opciones", GetParam().inicial));

    // The second is picked with a click on it, and its line is in sight, clear of the row under it.
    ASSERT_NO_FATAL_FAILURE(elegir(filas.at(1)));
    ASSERT_NO_FATAL_FAILURE(comprobarEleccion());
    EXPECT_TRUE(waitUntil([&] { return enteroALaVista(lineaHecha()); })) << "the line made, in sight";

    nav->resize(GetParam().final);
    test::processEvents(5);
    QWidget *linea = lineaHecha();
    QWidget *debajo = debajoDeLasLineas();
    ASSERT_NE(linea, nullptr);
    ASSERT_NE(debajo, nullptr);
    QWidget *area = areaDeLineas(linea);
    ASSERT_NE(area, nullptr);
    // Both in the page's own coordinates: where each lies whatever the page has scrolled.
    const QRect rectDebajo(debajo->mapTo(ventana, QPoint(0, 0)), debajo->size());
    const QRect rectArea(area->mapTo(ventana, QPoint(0, 0)), area->size());
    EXPECT_FALSE(rectArea.intersects(rectDebajo)) << "the lines are drawn clear of what is under them";
    EXPECT_GE(area->height(), linea->height()) << "the lines' area holds a whole line";
    grabar(ventana, png("linea", GetParam().final));

    // The save button can be brought into sight, and it answers.
    QAbstractButton *guardar = botonGuardar();
    ASSERT_NE(guardar, nullptr);
    for (QWidget *p = guardar->parentWidget(); p; p = p->parentWidget())
        if (auto *s = qobject_cast<QScrollArea *>(p)) s->ensureWidgetVisible(guardar, 0, 0);
    test::processEvents();
    EXPECT_TRUE(enteroALaVista(guardar)) << "the save button, reached";
    grabar(ventana, png("guardar", GetParam().final));
    QTest::mouseClick(guardar, Qt::LeftButton);
    EXPECT_TRUE(guardarRespondio());
    if (QDialog *d = dialog()) d->reject();
    test::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Formularios, FormularioEnVentanaChica, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso> &info) {
                             return std::string(nombreDe(info.param.forma)) + "_" +
                                    tamano(info.param.inicial).toStdString() + "_a_" +
                                    tamano(info.param.final).toStdString();
                         });

} // namespace formularios_ventana_chica
