// A long list on a page: only the rows in sight are made, scrolling makes the others and
// releases those left behind, rows keep their keys, actions and in-place updates, and a new
// list (a search) shows its own rows.
#include "core/widgets/pagina_con_estados.h"

#include "app_fixture.h"
#include "core/theme/app_theme.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/list_tile.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace filas_a_demanda_test {

struct Socia {
    QString id;
    QString nombre;
    bool operator==(const Socia &) const = default;
};

std::vector<Socia> socias(int cantidad, const QString &prefijo = QStringLiteral("Socia")) {
    std::vector<Socia> out;
    for (int i = 0; i < cantidad; ++i) out.push_back({QStringLiteral("s%1").arg(i), QStringLiteral("%1 %2").arg(prefijo).arg(i)});
    return out;
}

class ListaLarga : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        AppTheme::light().apply(&pagina);
        pagina.resize(500, 400);
        pagina.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pagina));
    }

    void mostrar(const std::vector<Socia> &lista) {
        pagina.mostrarFilas(
            lista, [](const Socia &s) { return s.id; },
            [this](const Socia &s) {
                ++creadas;
                auto *fila = new ListTile(nullptr, s.nombre, QStringLiteral("DNI"), nullptr);
                fila->setOnTap([this, id = s.id] { tocadas << id; });
                return fila;
            },
            [](ListTile *fila, const Socia &s) { fila->setObjectName(s.nombre); });
        test::processEvents();
    }
    QStringList titulos() const {
        QStringList out;
        for (QWidget *w : pagina.filas()) out << static_cast<ListTile *>(w)->title();
        return out;
    }
    QScrollBar *barra() const { return pagina.areaDeDatos()->verticalScrollBar(); }
    void desplazarA(int valor) {
        barra()->setValue(valor);
        test::processEvents();
    }

    PaginaConEstados pagina{{.vacio = QStringLiteral("No hay socias.")}};
    int creadas = 0;
    QStringList tocadas;
};

} // namespace filas_a_demanda_test

using filas_a_demanda_test::ListaLarga;
using filas_a_demanda_test::Socia;
using filas_a_demanda_test::socias;

TEST_F(ListaLarga, OnlyTheRowsInSightAreMadeAndScrollingMakesTheOthers) {
    mostrar(socias(5000));
    const QStringList primeras = titulos();
    ASSERT_FALSE(primeras.isEmpty());
    EXPECT_EQ(primeras.first(), "Socia 0");
    EXPECT_LT(primeras.size(), 12) << "a 400 high page shows a handful of 72 high rows";
    EXPECT_EQ(creadas, primeras.size());
    EXPECT_EQ(pagina.lista()->cantidad(), 5000);
    // The scroll range is that of every row (72 high, a 1 px divider between two).
    EXPECT_GE(barra()->maximum(), 5000 * 72 - 400);
    test::grabToPng(&pagina, "lista_larga_arriba");

    QPointer<QWidget> primera = pagina.lista()->fila("s0");
    desplazarA(barra()->maximum());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primera.isNull()) << "the rows left behind are released";
    EXPECT_EQ(titulos().last(), "Socia 4999");
    EXPECT_LT(titulos().size(), 12);
    EXPECT_LT(creadas, 30) << "rows in between are never made";
    QWidget *ultima = pagina.lista()->fila("s4999");
    ASSERT_NE(ultima, nullptr);
    EXPECT_TRUE(ultima->isVisible());
    EXPECT_GE(ultima->mapTo(pagina.areaDeDatos()->viewport(), QPoint(0, 0)).y(), 0);
    EXPECT_LE(ultima->mapTo(pagina.areaDeDatos()->viewport(), QPoint(0, ultima->height())).y(),
              pagina.areaDeDatos()->viewport()->height());
    test::grabToPng(&pagina, "lista_larga_abajo");

    // A row made late runs its action like any other.
    QTest::mouseClick(ultima, Qt::LeftButton);
    EXPECT_EQ(tocadas, QStringList{"s4999"});

    // Half way: the rows there, in order, one under the other with a divider between.
    desplazarA(2500 * 73);
    const auto filas = pagina.filas();
    ASSERT_GE(filas.size(), 2u);
    EXPECT_TRUE(titulos().contains("Socia 2500")) << titulos().join(", ").toStdString();
    for (size_t i = 1; i < filas.size(); ++i) EXPECT_EQ(filas[i]->y(), filas[i - 1]->geometry().bottom() + 2);
}

TEST_F(ListaLarga, KeptRowsAreUpdatedInPlaceAndANewListShowsItsOwnRows) {
    mostrar(socias(300));
    QWidget *s1 = pagina.lista()->fila("s1");
    ASSERT_NE(s1, nullptr);
    const int antes = creadas;

    // The same keys again: the rows in sight stay and are brought up to date.
    mostrar(socias(300));
    EXPECT_EQ(pagina.lista()->fila("s1"), s1);
    EXPECT_EQ(s1->objectName(), "Socia 1");
    EXPECT_EQ(creadas, antes);

    // A search: fewer, other rows; the scroll range follows.
    desplazarA(barra()->maximum());
    std::vector<Socia> pocas = {{"s7", "Socia 7"}, {"x1", "Nueva"}};
    mostrar(pocas);
    EXPECT_EQ(titulos(), (QStringList{"Socia 7", "Nueva"}));
    EXPECT_EQ(barra()->maximum(), 0);
    EXPECT_EQ(pagina.lista()->cantidad(), 2);

    mostrar({});
    EXPECT_EQ(pagina.mensaje(), "No hay socias.");
}

TEST_F(ListaLarga, ASharedListIsShownWithoutACopyAndReleasedWhenReplaced) {
    auto compartida = std::make_shared<const std::vector<Socia>>(socias(3000));
    const std::weak_ptr<const std::vector<Socia>> vigilada = compartida;
    pagina.mostrarFilas(
        compartida, [](const Socia &s) { return s.id; },
        [](const Socia &s) { return new ListTile(nullptr, s.nombre, QStringLiteral("DNI"), nullptr); });
    test::processEvents();
    EXPECT_GT(compartida.use_count(), 1) << "the rows hold the caller's list itself";
    EXPECT_EQ(pagina.lista()->cantidad(), 3000);
    EXPECT_EQ(titulos().first(), "Socia 0");

    // Rows made later read the same list, also once the caller let go of it.
    compartida.reset();
    desplazarA(barra()->maximum());
    EXPECT_EQ(titulos().last(), "Socia 2999");

    // A new list (by reference, so copied once) takes its place and the old one is released.
    mostrar(socias(2, QStringLiteral("Otra")));
    EXPECT_EQ(titulos(), (QStringList{"Otra 0", "Otra 1"}));
    EXPECT_TRUE(vigilada.expired());
}

TEST_F(ListaLarga, ARowHoldingTheFocusStaysWhenScrolledAway) {
    std::vector<Socia> lista = socias(400);
    pagina.mostrarFilas(
        lista, [](const Socia &s) { return s.id; },
        [](const Socia &s) {
            auto *campo = new QLineEdit(s.nombre);
            campo->setMinimumHeight(60);
            return campo;
        },
        [](QLineEdit *, const Socia &) {});
    test::processEvents();
    auto *campo = static_cast<QLineEdit *>(pagina.lista()->fila("s0"));
    ASSERT_NE(campo, nullptr);
    pagina.activateWindow();
    campo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return campo->hasFocus(); }));
    campo->setText("escrito");

    desplazarA(barra()->maximum());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(pagina.lista()->fila("s0"), campo);
    EXPECT_EQ(campo->text(), "escrito");
    EXPECT_NE(pagina.lista()->fila("s399"), nullptr);
}

TEST_F(ListaLarga, ABlockAboveThatShrinksBringsTheRowsBelowItIntoSight) {
    // A page of blocks, as a detail page is: the list sits under a block whose height changes
    // when its own data arrives, which moves the list without any scrolling.
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    auto *marco = new QWidget; // the list's own card, the block that actually moves
    auto *bloque = new QWidget;
    bloque->setFixedHeight(330);
    auto *filas = new FilasPorClave(FilasPorClave::Construccion::aDemanda, marco);
    (new QVBoxLayout(marco))->addWidget(filas);
    columna->addWidget(bloque);
    columna->addWidget(marco);
    columna->addStretch(1);
    area.setWidget(contenido);
    area.resize(500, 400);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    filas->mostrar(socias(20), [](const Socia &s) { return s.id; },
                   [](const Socia &s) { return new ListTile(nullptr, s.nombre, QStringLiteral("DNI"), nullptr); });
    test::processEvents();
    const auto antes = filas->filas().size();
    ASSERT_GE(antes, 1u);
    ASSERT_LE(antes, 2u) << "only the top of the list is in sight";

    bloque->setFixedHeight(0);
    ASSERT_TRUE(test::waitUntil([&] { return filas->filas().size() >= 5; }))
        << filas->filas().size() << " rows made for a list now in sight from the top";
}
