// The async page and its rows kept by key.
#include "core/widgets/pagina_con_estados.h"

#include "app_fixture.h"
#include "core/theme/app_theme.h"
#include "core/widgets/plain_label.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <stdexcept>

namespace pagina_con_estados_test {

// id is the key of a row and texto its content. Equality covers both, so the same id with another
// texto is a changed item.
struct Linea {
    QString id;
    QString texto;
    bool operator==(const Linea &) const = default;
};

using Lineas = std::vector<Linea>;
using Estado = state::AsyncValue<Lineas>;

// Leaves texto out of the key, so a line whose text changes can keep its row.
QString claveDeLinea(const Linea &l) { return l.id; }

// A row that counts how often it was brought up to date.
class FilaDeLinea : public PlainLabel {
public:
    explicit FilaDeLinea(const Linea &l) : PlainLabel(l.texto) { setMinimumHeight(40); }
    // Changes the existing widget instead of replacing it, so pointers to the row stay good. The
    // constructor sets the first text without counting it.
    void actualizar(const Linea &l) {
        setText(l.texto);
        ++actualizaciones;
    }
    int actualizaciones = 0;
};

// Follows the order of pagina.filas(). The cast is unchecked and holds only while the rows are
// labels, as FilaDeLinea is.
QStringList textos(const PaginaConEstados &pagina) {
    QStringList out;
    for (QWidget *w : pagina.filas()) out << static_cast<QLabel *>(w)->text();
    return out;
}

// Makes the exception pointer without throwing. Its text is what the page shows after "Error: ".
Estado fallido(const char *texto) { return Estado::error(std::make_exception_ptr(std::runtime_error(texto))); }

// Shows `estado` as a page does: the rows updated in place.
void mostrarLineas(PaginaConEstados &pagina, const Estado &estado) {
    // mostrar chooses the face of the page, and a null answer means that there are no rows to lay
    // out. The lines are used at once, while estado is still alive.
    if (const Lineas *lineas = pagina.mostrar(estado))
        pagina.mostrarFilas(*lineas, claveDeLinea, [](const Linea &l) { return new FilaDeLinea(l); },
                            [](FilaDeLinea *fila, const Linea &l) { fila->actualizar(l); });
}

} // namespace pagina_con_estados_test

using namespace pagina_con_estados_test;

class PaginaConEstadosTest : public test::AppFixture {};

TEST_F(PaginaConEstadosTest, EachKindOfStateHasItsFaceAndARefreshKeepsTheData) {
    int reintentos = 0;
    PaginaConEstados pagina({.vacio = QStringLiteral("No hay nada"), .reintentar = [&] { ++reintentos; }});
    AppTheme::light().apply(&pagina);
    pagina.resize(400, 300);
    // isVisible() is true only when the parents are shown too, so the button checks below depend
    // on this.
    pagina.show();

    mostrarLineas(pagina, Estado::loading());
    EXPECT_TRUE(pagina.cargando());

    mostrarLineas(pagina, fallido("sin red"));
    EXPECT_EQ(pagina.mensaje(), "Error: sin red");
    auto *reintentar = pagina.findChild<QPushButton *>("reintentar");
    ASSERT_TRUE(reintentar && reintentar->isVisible());
    QTest::mouseClick(reintentar, Qt::LeftButton);
    EXPECT_EQ(reintentos, 1);
    test::grabToPng(&pagina, "pagina_con_estados_error");

    // A refresh after a failure keeps the failure until its answer.
    mostrarLineas(pagina, Estado::loading().withPrevious(fallido("sin red")));
    EXPECT_EQ(pagina.mensaje(), "Error: sin red");

    mostrarLineas(pagina, Estado::data({}));
    EXPECT_EQ(pagina.mensaje(), "No hay nada");
    EXPECT_FALSE(reintentar->isVisible()) << "the empty face offers no retry";

    const Estado datos = Estado::data({{"a", "Uno"}, {"b", "Dos"}});
    mostrarLineas(pagina, datos);
    EXPECT_EQ(textos(pagina), (QStringList{"Uno", "Dos"}));
    // Kept to compare the widgets themselves: equal pointers later mean the same rows in the same
    // order, not new ones with equal text.
    const std::vector<QWidget *> filas = pagina.filas();

    // A refresh keeps the rows on screen, and its answer updates them in place.
    mostrarLineas(pagina, Estado::loading().withPrevious(datos));
    EXPECT_FALSE(pagina.cargando());
    EXPECT_EQ(pagina.filas(), filas);
    mostrarLineas(pagina, Estado::data({{"a", "Uno"}, {"b", "Dos bis"}}));
    EXPECT_EQ(pagina.filas(), filas);
    EXPECT_EQ(textos(pagina), (QStringList{"Uno", "Dos bis"}));
    test::grabToPng(&pagina, "pagina_con_estados_filas");

    // Another month, say: the spinner instead.
    PaginaConEstados otra({.alRecargar = PaginaConEstados::AlRecargar::cargando});
    // Data is shown first so that there are rows to keep. The same loading state left them on
    // screen in the other page, and only alRecargar differs here.
    mostrarLineas(otra, datos);
    mostrarLineas(otra, Estado::loading().withPrevious(datos));
    EXPECT_TRUE(otra.cargando());
    // No retry given: the failure face has no button.
    mostrarLineas(otra, fallido("x"));
    // otra is never shown, so isVisible() would be false whatever the page did. isVisibleTo asks
    // whether the button would appear if otra were shown.
    EXPECT_FALSE(otra.findChild<QPushButton *>("reintentar")->isVisibleTo(&otra));
}

TEST_F(PaginaConEstadosTest, AContentOfThePageStaysUntilAnotherTakesItsPlace) {
    // Replaces the default "Error: " text. The exception is ignored, so every failure reads the
    // same.
    PaginaConEstados pagina({.error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar."); }});
    pagina.resize(400, 300);
    pagina.show();
    mostrarLineas(pagina, fallido("x"));
    EXPECT_EQ(pagina.mensaje(), "No pudimos cargar.");
    auto *primero = new PlainLabel(QStringLiteral("primero"));
    pagina.mostrarContenido(primero);
    EXPECT_EQ(pagina.contenido(), primero);
    EXPECT_TRUE(primero->isVisible());
    // Giving the content already in place must not release it as if it were the old one.
    pagina.mostrarContenido(primero);
    EXPECT_EQ(pagina.contenido(), primero);
    QPointer<QWidget> viejo = primero;
    auto *segundo = new PlainLabel(QStringLiteral("segundo"));
    pagina.mostrarContenido(segundo);
    // Accepts both outcomes, already deleted or only hidden. The && keeps a null pointer from
    // being followed, and the deletion itself is checked once the deferred deletes have been sent.
    EXPECT_FALSE(viejo && viejo->isVisible());
    test::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viejo.isNull()) << "the old content is released";
}

TEST(FilasPorClave, RowsFollowTheirKeysThroughChangesOrderAndRemovals) {
    FilasPorClave filas;
    int creadas = 0;
    // creadas goes up only in the function that makes rows, so the count tells new rows from
    // updated ones.
    const auto mostrar = [&](const Lineas &lineas) {
        filas.mostrar(lineas, claveDeLinea, [&](const Linea &l) { ++creadas; return new FilaDeLinea(l); },
                      [](FilaDeLinea *fila, const Linea &l) { fila->actualizar(l); });
    };
    mostrar({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    ASSERT_EQ(creadas, 3);
    QWidget *a = filas.fila("a");
    QWidget *c = filas.fila("c");
    // This row is about to be removed, so it is held in a QPointer. a and c survive the next
    // change and can be plain pointers.
    QPointer<QWidget> b = filas.fila("b");

    // Reordered, one gone, one new, one changed: only the new key makes a row.
    mostrar({{"c", "C2"}, {"d", "D"}, {"a", "A"}});
    EXPECT_EQ(creadas, 4);
    EXPECT_EQ(filas.filas(), (std::vector<QWidget *>{c, filas.fila("d"), a}));
    EXPECT_EQ(static_cast<QLabel *>(c)->text(), "C2");
    // The removed row is hidden at once but still exists after the call, although its key no
    // longer finds it.
    EXPECT_TRUE(b && b->isHidden());
    EXPECT_EQ(filas.fila("b"), nullptr);

    // The same key twice gives two rows; shown again, each keeps its row.
    mostrar({{"a", "A"}, {"a", "A otra"}, {"a", "A tercera"}});
    ASSERT_EQ(filas.filas().size(), 3u);
    EXPECT_EQ(filas.filas()[0], a);
    EXPECT_EQ(static_cast<QLabel *>(filas.filas()[1])->text(), "A otra");
    EXPECT_EQ(static_cast<QLabel *>(filas.filas()[2])->text(), "A tercera");
    const auto repetidas = filas.filas();
    mostrar({{"a", "A"}, {"a", "A otra 2"}, {"a", "A tercera"}});
    EXPECT_EQ(creadas, 6);
    EXPECT_EQ(filas.filas(), repetidas);
    EXPECT_EQ(static_cast<QLabel *>(filas.filas()[1])->text(), "A otra 2");

    filas.vaciar();
    EXPECT_TRUE(filas.filas().empty());
}

TEST(FilasPorClave, PictureRowsAreKeptWhileTheirItemIsUnchangedAndMadeAgainWhenItChanges) {
    FilasPorClave filas;
    const auto mostrar = [&](const Lineas &lineas) {
        // Without an update function a row cannot be changed, so a changed item has to get a new
        // one.
        filas.mostrar(lineas, claveDeLinea, [](const Linea &l) { return new PlainLabel(l.texto); });
    };
    mostrar({{"a", "A"}, {"b", "B"}});
    QWidget *a = filas.fila("a");
    QWidget *b = filas.fila("b");
    mostrar({{"a", "A"}, {"b", "B cambiada"}});
    EXPECT_EQ(filas.fila("a"), a);
    // The old b is only compared and never followed, since its row has been replaced.
    EXPECT_NE(filas.fila("b"), b);
    EXPECT_EQ(static_cast<QLabel *>(filas.fila("b"))->text(), "B cambiada");
    EXPECT_EQ(filas.filas(), (std::vector<QWidget *>{a, filas.fila("b")}));
}
