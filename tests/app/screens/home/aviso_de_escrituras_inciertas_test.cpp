// The start's list of the writes of unknown outcome, over the real kept file: each entry opens
// the page where it is made (the list shows again on return), or is discarded after a
// confirmation and then never sent; a long list scrolls at 800×600.
#include "screens/home/aviso_de_escrituras_inciertas.h"

#include "app/screens/caja/caja_pages_fixture.h"
#include "controllers/escrituras_inciertas.h"
#include "core/offline/guarda_de_escrituras.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/home/home_screen.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/ventas/venta_detail_screen.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>

using test::Answer;

namespace aviso_inciertas_test {

// Runs the home page over a real file in a temporary folder and checks its dialog of kept writes.
// Tests build entries with this helper, guardadas() writes them as an earlier run would have, and
// iniciar() starts a new session that reads them. The file is what carries state from one start to
// the next, so its path is shared by the helpers and the overridden provider. Results are read in
// three places: the visible dialog, the file opened anew, and the requests the service recorded.
EscrituraIncierta escritura(const QString &id, const QString &tipo, const QString &registro,
                            const QString &descripcion, std::optional<qint64> monto = 700000) {
    // Without an amount the body carries 0 while the entry's own monto stays empty, so the two
    // cases remain distinct in the entry.
    OrderedJson cuerpo;
    cuerpo["id"] = id;
    cuerpo["monto"] = monto.value_or(0);
    // The values are given by position, so their order has to follow the members of
    // EscrituraIncierta.
    return {id,
            tipo,
            registro,
            descripcion,
            monto,
            QDateTime(QDate(2026, 12, 18), QTime(14, 5), Qt::UTC),
            QStringLiteral("Juan"),
            QStringLiteral("/x/") + id,
            cuerpo};
}

class AvisoDeEscriturasInciertasTest : public test::CajaPagesFixture {
protected:
    // Keeps the base fixture's overrides and adds the guard over the temporary file. The path is
    // captured by value, and each new container builds its own guard, which is how a restart is
    // imitated.
    std::vector<state::Override> overrides() override {
        auto o = CajaPagesFixture::overrides();
        o.push_back(escrituras_inciertas::guardaProvider.overrideWith(
            [archivo = archivo()](state::Ref) { return std::make_shared<GuardaDeEscrituras>(archivo); }));
        return o;
    }
    // The register page is among those opened from the list, and this is the answer it gets for
    // the current register.
    void SetUp() override {
        CajaPagesFixture::SetUp();
        service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
    }

    // The file name matters: the test of the set-aside file looks for its neighbours by the
    // pattern "escrituras_inciertas.*".
    QString archivo() const { return dir.filePath(QStringLiteral("escrituras_inciertas.json")); }
    // What an earlier run left kept.
    void guardadas(const std::vector<EscrituraIncierta> &escrituras) {
        // Removes what the previous case left, so the file ends up with just the given entries.
        QFile::remove(archivo());
        // A guard of its own, gone when the function returns; the session started afterwards has
        // to learn of the entries from the file.
        GuardaDeEscrituras guarda(archivo());
        for (const EscrituraIncierta &e : escrituras) guarda.guardar(e);
    }
    // Opens the file again on each call, so it reports what was really written and not what the
    // session's guard holds in memory.
    std::vector<EscrituraIncierta> enElArchivo() const { return GuardaDeEscrituras(archivo()).todas(); }

    // A new start: a new session on the home page, at that window size.
    void iniciar(int ancho = 1280, int alto = 800) {
        // The order matters: the old page goes first, then its container, and the new home page is
        // built once the new container and window size are in place.
        nav->replaceAll(new QWidget);
        test::processEvents(); // the last start's page gone before its session
        resetContainer();
        nav->resize(ancho, alto);
        pages()->replaceAll(new HomeScreen);
        // The helpers below accept visible widgets only, and a child widget counts as visible in
        // Qt only when its window is shown.
        pages()->window()->show();
    }
    // Searches under the page on top, so it gives null while another page covers the home page.
    // The visibility check passes over a dialog that is closed but not yet deleted.
    QDialog *aviso() const {
        for (QDialog *d : pages()->top()->findChildren<QDialog *>(QStringLiteral("escriturasInciertasAviso")))
            if (d->isVisible()) return d;
        return nullptr;
    }
    bool esperarAviso() { return test::waitUntil([&] { return aviso() != nullptr; }); }
    // Gives the entries in the order findChildren() finds them, and an empty list when the dialog
    // is not showing.
    QList<QWidget *> entradas() const {
        QList<QWidget *> out;
        if (QDialog *d = aviso())
            for (QWidget *w : d->findChildren<QWidget *>(QStringLiteral("escrituraIncierta")))
                if (w->isVisible()) out << w;
        return out;
    }
    QStringList resumenes() const {
        QStringList out;
        for (QWidget *w : entradas()) out << w->findChild<QLabel *>(QStringLiteral("resumen"))->text();
        return out;
    }
    // The index counts visible entries from 0 and has to exist, because value() gives a null
    // pointer past the end; tests check the number of entries first. A hidden button and a missing
    // one both come back as null.
    QAbstractButton *botonDe(int entrada, const char *nombre) const {
        auto *b = entradas().value(entrada)->findChild<QAbstractButton *>(QString::fromLatin1(nombre));
        return b && b->isVisible() ? b : nullptr;
    }
    // The confirmation is a child of the list's dialog, so this is also null once that dialog has
    // closed.
    QDialog *confirmacion() const {
        if (QDialog *d = aviso())
            for (QDialog *c : d->findChildren<QDialog *>(QStringLiteral("descartarEscrituraIncierta")))
                if (c->isVisible()) return c;
        return nullptr;
    }
    // Every request that reached the service with a body: none of a kept write may leave.
    size_t escriturasEnviadas() const {
        // Goes by the method: whatever is not a GET counts as a write.
        size_t n = 0;
        for (const test::RecordedRequest &r : service.requests())
            if (r.method != "GET") ++n;
        return n;
    }

    // gtest makes a new fixture object for each test, so each test starts with an empty folder,
    // deleted along with the object.
    QTemporaryDir dir;
};

} // namespace aviso_inciertas_test

using aviso_inciertas_test::AvisoDeEscriturasInciertasTest;
using aviso_inciertas_test::escritura;

// Each kind opens the page where it is made (its record's page, or the form or list that makes
// it), pushed over the home page; back home, the list shows again. A kind without a page can
// only be discarded.
TEST_F(AvisoDeEscriturasInciertasTest, EachEntryOpensThePageWhereItIsMadeAndTheListShowsAgainOnReturn) {
    // An empty esSuPagina means the kind has no page to open. leeElRegistro marks the pages
    // expected to request the record named in registro.
    struct Caso {
        const char *tipo;
        const char *registro;
        std::function<bool(QWidget *)> esSuPagina;
        bool leeElRegistro = false;
    };
    // The null pointer passed in is never followed; it only carries the screen's type, which the
    // returned check uses in its dynamic_cast.
    auto es = [](auto *tipo) { return [](QWidget *w) { return dynamic_cast<decltype(tipo)>(w) != nullptr; }; };
    const Caso casos[] = {
        {"pagoDeCliente", "reg-77", es((ClienteDetailScreen *)nullptr), true},
        {"pagoAProveedor", "reg-77", es((ProveedorDetailScreen *)nullptr), true},
        {"stockAjustado", "reg-77", es((ArticuloDetailScreen *)nullptr), true},
        {"notaDeCreditoEmitida", "reg-77", es((VentaDetailScreen *)nullptr), true},
        {"remitoConvertido", "reg-77", es((RemitoDetailScreen *)nullptr), true},
        {"presupuestoConvertido", "reg-77", es((PresupuestoDetailScreen *)nullptr), true},
        {"compraRegistrada", "reg-77", es((CompraFormScreen *)nullptr)},
        {"remitoEmitido", "", es((RemitoFormScreen *)nullptr)},
        {"cajaAbierta", "", es((CajaScreen *)nullptr)},
        {"movimientoDeCaja", "", es((CajaScreen *)nullptr)},
        {"preciosActualizados", "", es((ArticulosListScreen *)nullptr)},
        {"membresiaCobrada", "reg-77", nullptr},
        {"pagoDeCliente", "", nullptr}, // its record unknown
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.registro);
        const QString tipo = QString::fromLatin1(c.tipo);
        guardadas({escritura(QStringLiteral("e-1"), tipo, QString::fromLatin1(c.registro), QStringLiteral("Operación"))});
        // Forgets the previous case's requests. Several cases share the record "reg-77", so an old
        // GET would otherwise satisfy the check that the page reads its record.
        service.clearRequests();
        iniciar();
        ASSERT_TRUE(esperarAviso());
        ASSERT_EQ(entradas().size(), 1);
        ASSERT_NE(botonDe(0, "descartar"), nullptr);
        // Two cases end here: "membresiaCobrada", which has a record but no page, and
        // "pagoDeCliente" with an empty record, though the same kind opens a page in the first
        // case.
        if (!c.esSuPagina) {
            EXPECT_EQ(botonDe(0, "abrir"), nullptr) << "nowhere to open it";
            continue;
        }
        // Remembered so that the return can be checked to land on this same home page and not on a
        // new one.
        QWidget *home = pages()->top();
        ASSERT_NE(botonDe(0, "abrir"), nullptr);
        botonDe(0, "abrir")->click();
        // Depth 2 means the page was pushed over the home page; a replacement would have left it
        // at 1.
        ASSERT_TRUE(test::waitUntil([&] { return pages()->depth() == 2; }));
        EXPECT_TRUE(c.esSuPagina(pages()->top()));
        EXPECT_EQ(aviso(), nullptr);
        if (c.leeElRegistro) {
            // The page reads its own record.
            EXPECT_TRUE(test::waitUntil([&] {
                for (const test::RecordedRequest &r : service.requests())
                    if (r.method == "GET" && QString::fromStdString(r.path).contains(QStringLiteral("/reg-77")))
                        return true;
                return false;
            }));
        }
        EXPECT_EQ(enElArchivo().size(), 1u) << "opening it neither sends nor forgets it";
        pages()->pop();
        ASSERT_EQ(pages()->top(), home);
        ASSERT_TRUE(esperarAviso()) << "back home, what is still kept is listed again";
        EXPECT_EQ(entradas().size(), 1);
    }
    EXPECT_EQ(escriturasEnviadas(), 0u);
}

// Discarding asks first, saying it will not be sent; "Cancelar" keeps it. Confirmed, it is gone
// from the list and from the file and was never sent; the next start lists only what is left,
// and with nothing left the list closes.
TEST_F(AvisoDeEscriturasInciertasTest, DiscardingAsksFirstThenForgetsTheEntryWhichIsNeverSent) {
    // One entry has an amount and the other has none, so both forms of the summary are listed.
    guardadas({escritura(QStringLiteral("p-1"), QStringLiteral("pagoDeCliente"), QStringLiteral("c-borrado"),
                         QStringLiteral("Pago del cliente Ana Gómez"), 700000),
               escritura(QStringLiteral("a-1"), QStringLiteral("stockAjustado"), QStringLiteral("art-1"),
                         QStringLiteral("Ajuste de stock de Proteína"), std::nullopt)});
    iniciar();
    ASSERT_TRUE(esperarAviso());
    ASSERT_EQ(resumenes().size(), 2);
    // Stops at "por $", so the test does not depend on how the figure itself is formatted.
    EXPECT_TRUE(resumenes()[0].startsWith(QStringLiteral("Pago del cliente Ana Gómez por $"))) << resumenes()[0].toStdString();

    botonDe(0, "descartar")->click();
    ASSERT_TRUE(test::waitUntil([&] { return confirmacion() != nullptr; }));
    const QString pregunta = confirmacion()->findChild<QLabel *>(QStringLiteral("pregunta"))->text();
    EXPECT_TRUE(pregunta.startsWith(QStringLiteral("Pago del cliente Ana Gómez"))) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains(QStringLiteral("No se enviará"))) << pregunta.toStdString();
    test::grabToPng(confirmacion(), "aviso_inciertas_descartar");
    confirmacion()->findChild<QAbstractButton *>(QStringLiteral("cancelar"))->click();
    ASSERT_TRUE(test::waitUntil([&] { return confirmacion() == nullptr; }));
    EXPECT_EQ(entradas().size(), 2);
    EXPECT_EQ(enElArchivo().size(), 2u) << "cancelled: still kept";

    // Asks again for the same entry, which shows that a cancelled confirmation leaves the button
    // working.
    botonDe(0, "descartar")->click();
    ASSERT_TRUE(test::waitUntil([&] { return confirmacion() != nullptr; }));
    confirmacion()->findChild<QAbstractButton *>(QStringLiteral("confirmarDescarte"))->click();
    // Waits for both conditions together, because the confirmation may close before the list has
    // been redrawn.
    ASSERT_TRUE(test::waitUntil([&] { return confirmacion() == nullptr && entradas().size() == 1; }));
    EXPECT_TRUE(resumenes()[0].startsWith(QStringLiteral("Ajuste de stock de Proteína")));
    ASSERT_EQ(enElArchivo().size(), 1u);
    // The entry that remains is identified by id, so removing the wrong one of the two would be
    // noticed.
    EXPECT_EQ(enElArchivo()[0].id, QStringLiteral("a-1"));
    // The file was checked above; this asks the guard of the running session, which has to agree
    // with it.
    EXPECT_FALSE(container().read(escrituras_inciertas::guardaProvider)->contiene(QStringLiteral("p-1")))
        << "its page offers it no more";

    // The next start lists only what is left.
    iniciar();
    ASSERT_TRUE(esperarAviso());
    ASSERT_EQ(entradas().size(), 1);
    botonDe(0, "descartar")->click();
    ASSERT_TRUE(test::waitUntil([&] { return confirmacion() != nullptr; }));
    confirmacion()->findChild<QAbstractButton *>(QStringLiteral("confirmarDescarte"))->click();
    // Discarding the last entry closes the whole list, not just the confirmation.
    ASSERT_TRUE(test::waitUntil([&] { return aviso() == nullptr; })) << "nothing left to list";
    // With nothing left to keep, the file itself is removed instead of being left with an empty
    // list.
    EXPECT_FALSE(QFile::exists(archivo()));
    EXPECT_EQ(escriturasEnviadas(), 0u) << "a discarded write is never sent";

    // A start without a file must show no dialog. An absence can't be waited for, so the event
    // loop gets a few turns before the check.
    iniciar();
    test::processEvents(5);
    EXPECT_EQ(aviso(), nullptr);
}

// A kept file that cannot be read whole is set aside, and the start names the file it now is;
// what could be read of it is still listed.
TEST_F(AvisoDeEscriturasInciertasTest, AKeptFileSetAsideIsNamedAtStartAndItsReadableEntriesListed) {
    // legibles is the number of entries that can still be read, and it also selects how the file
    // is damaged below.
    struct Caso {
        const char *nombre;
        int legibles;
    };
    for (const Caso c : {Caso{"truncated", 0}, Caso{"one bad entry", 1}}) {
        SCOPED_TRACE(c.nombre);
        // Clears the folder, because the file set aside in the first case would make two of them
        // in the second.
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(f));
        // Cut off in the middle of the first entry, so nothing can be read from it.
        QByteArray contenido = "{\"escrituras\": [ {\"id\": ";
        if (c.legibles) {
            // Has the guard write a valid file first, so the good entry is in its real format
            // before the bad one is added to the text.
            guardadas({escritura(QStringLiteral("p-1"), QStringLiteral("pagoDeCliente"), QStringLiteral("c1"),
                                 QStringLiteral("Pago del cliente Ana Gómez"))});
            QFile legible(archivo());
            ASSERT_TRUE(legible.open(QIODevice::ReadOnly));
            contenido = legible.readAll();
            // Adds a second entry whose id is a number: an ending of "}]}" becomes "}, {\"id\":
            // 7}]}". The text stays valid JSON, so what fails is the entry and not the whole file.
            contenido.replace("]}", ", {\"id\": 7}]}");
        }
        {
            // The inner block closes the file, which writes out its buffer, before the new session
            // reads it.
            QFile f(archivo());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(contenido);
        }
        iniciar();
        ASSERT_TRUE(esperarAviso());
        QStringList apartados = QDir(dir.path()).entryList({QStringLiteral("escrituras_inciertas.*")}, QDir::Files);
        // The pattern also matches the regular name, which may exist again, so it is taken out and
        // what remains is the set-aside file.
        apartados.removeAll(QStringLiteral("escrituras_inciertas.json"));
        ASSERT_EQ(apartados.size(), 1);
        QStringList avisos;
        for (QLabel *l : aviso()->findChildren<QLabel *>(QStringLiteral("archivoApartado"))) avisos << l->text();
        // Comparing the whole list requires exactly one notice, and its text must carry the name
        // found in the folder.
        EXPECT_EQ(avisos, QStringList{QStringLiteral("No se pudo leer el archivo de operaciones sin confirmar; "
                                                     "se apartó como ") +
                                      apartados[0] + QStringLiteral(".")});
        // In the truncated case this is 0, so the dialog has to appear for the notice alone.
        EXPECT_EQ(entradas().size(), c.legibles);
        if (c.legibles) test::grabToPng(aviso(), "aviso_inciertas_archivo_apartado");
    }
}

// At 800×600 a long list fits the window and scrolls; every entry keeps its buttons.
TEST_F(AvisoDeEscriturasInciertasTest, ALongListScrollsInsideTheWindowAt800x600) {
    // Twelve entries with long descriptions, so that the list is taller than the window and its
    // lines are put to the test in width.
    std::vector<EscrituraIncierta> muchas;
    for (int i = 0; i < 12; ++i)
        muchas.push_back(escritura(QStringLiteral("p-%1").arg(i), QStringLiteral("pagoDeCliente"),
                                   QStringLiteral("c-%1").arg(i),
                                   QStringLiteral("Pago del cliente Socio con un nombre bastante largo número %1").arg(i),
                                   100000 * (i + 1)));
    guardadas(muchas);
    // Both sizes use the same file, written once before the loop, since showing the list does not
    // use up its entries.
    for (const auto &[ancho, alto] : {std::pair{1280, 800}, std::pair{800, 600}}) {
        SCOPED_TRACE(ancho);
        iniciar(ancho, alto);
        ASSERT_TRUE(esperarAviso());
        // Lets the layout finish, because the sizes measured below are not final until then.
        test::processEvents(5);
        QDialog *d = aviso();
        EXPECT_LE(d->height(), alto) << "fits the window";
        EXPECT_LE(d->width(), ancho);
        EXPECT_EQ(d->findChildren<QWidget *>(QStringLiteral("escrituraIncierta")).size(), 12);
        auto *area = d->findChild<QScrollArea *>();
        ASSERT_NE(area, nullptr);
        // A maximum above 0 means the content is taller than the visible area; this is expected at
        // 1280×800 as well.
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "the rest is a scroll away";
        // Guards against a dialog that fits the window by squeezing its list to almost nothing.
        EXPECT_GE(area->viewport()->height(), 120) << "several entries show at once";
        // The closing button must still be showing with a list this long.
        EXPECT_TRUE(d->findChild<QAbstractButton *>(QStringLiteral("confirmar"))->isVisible());
        auto *intro = d->findChild<QLabel *>(QStringLiteral("pregunta"));
        // Takes the label's right edge in the dialog's coordinates and asks for at least 24 pixels
        // beside it: in a dialog 500 wide it has to end at 476 or before.
        EXPECT_LE(intro->mapTo(d, QPoint(intro->width(), 0)).x(), d->width() - 24) << "no line cut at the right";
        test::grabToPng(d, QStringLiteral("aviso_inciertas_%1x%2").arg(ancho).arg(alto));
    }
}
