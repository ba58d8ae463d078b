// The routine document read back: header and date, day headings, the table's texts and dashes,
// page numbers only from two pages on, and empty picture cells for pictures that cannot be had.
#include "screens/rutinas/rutina_pdf.h"

#include "app/screens/rutinas/rutinas_pages_fixture.h"
#include "core/documentos/documento.h"
#include "models/rutina_model.h"
#include "pdf_reader.h"
#include "run_sync.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

using test::OJson;

namespace rutina_pdf_test {

// Builds routines from JSON, turns them into PDF bytes with rutina_pdf::rutinaPdf and checks what
// the PDF reader gets back from them. The coroutine is run to its end by hacer() through
// test::runSync, so a test holds finished bytes. Pictures come from a Cargador, whose functions
// write the ids they are asked for into a list shared with the struct, which a test can read once
// the document is made.
QByteArray jpeg(QColor color) {
    QImage i(60, 40, QImage::Format_RGB32);
    i.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "JPG");
    return bytes;
}

// A loader that answers e-ids it knows and fails the others, counting what it was asked.
struct Cargador {
    // Shared, because funcion() hands out a copy of the pointer: what the loader appends during
    // the run is seen here afterwards.
    std::shared_ptr<QStringList> pedidos = std::make_shared<QStringList>();
    rutina_pdf::CargarImagen funcion() const {
        // The id is taken by value, so the coroutine keeps its own copy. The captured pointer
        // lives in the function object, which therefore has to outlive the task.
        return [pedidos = pedidos](QString id) -> async::Task<QByteArray> {
            pedidos->append(id);
            if (id == "e2") co_return jpeg(Qt::darkGreen);
            throw std::runtime_error("sin foto");
        };
    }
};

RutinaModel rutina(OJson json) { return RutinaModel::fromJson(json); }

QByteArray hacer(const RutinaModel &r, const Cargador &c = {}, const QString &negocio = "Gym Centro") {
    return test::runSync(rutina_pdf::rutinaPdf(negocio, c.funcion(), r, "Ana Pérez"));
}

// One-day routine of `n` catalogue exercises.
OJson larga(int n) {
    OJson items = OJson::array();
    for (int i = 0; i < n; ++i)
        items.push_back(test::itemJson(1, "Remo con barra", {{"ejercicio_codigo", "bent_over_barbell_row"}, {"series", 4}}));
    // Noon UTC is still 5 March in zones from UTC-12 to UTC+11, so the expected 05/03/2025 holds
    // on machines in different time zones.
    return test::rutinaJson("r9", "Larga", items, {{"created_at", "2025-03-05T12:00:00Z"}});
}

} // namespace rutina_pdf_test

TEST(RutinaPdf, TwoDaysWithHeadingsTablesAndEmptyCellsForMissingPictures) {
    rutina_pdf_test::Cargador cargador;
    OJson json = test::rutinaDeDosDias();
    json["created_at"] = "2025-09-02T12:00:00Z";
    json["items"].push_back(test::itemJson(3, "Circuito", {{"ejercicio_id", "e1"}})); // the same failed picture
    // A day 1 exercise placed after the day 3 ones: printing in item order would put it under "Día
    // 3", which the indexOf check below rules out.
    json["items"].push_back(test::itemJson(1, "Banda", {{"ejercicio_id", "e2"}, {"grupo", "Glúteos"}}));
    const QByteArray pdf = rutina_pdf_test::hacer(rutina_pdf_test::rutina(json), cargador);

    const QStringList paginas = test::pdfText(pdf);
    ASSERT_EQ(paginas.size(), 1);
    test::expectA4(test::pdfPageSizes(pdf)[0]);
    const QString t = paginas[0];
    for (const char *s : {"Gym Centro", "02/09/2025", "Ana Pérez", "Fuerza 3 días", "Objetivo: Ganar fuerza",
                          "Entrar en calor", "Día 1", "Día 3", "EJERCICIO", "SERIES", "REPETICIONES", "PESO", "DESCANSO",
                          "Press de banca plano con barra", "Bajar lento", "40 kg", "90 s", "Glúteos"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(t.contains("Día 2"));
    EXPECT_FALSE(t.contains("Página"));
    // One set and a dash each for repetitions, weight and rest. \s+ accepts whatever white space
    // the reader puts between cells.
    EXPECT_TRUE(t.contains(QRegularExpression("Circuito\\s+1\\s+-\\s+-\\s+-"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression("Sentadilla vieja\\s+3\\s+-\\s+-\\s+-")));
    EXPECT_LT(t.indexOf("Banda"), t.indexOf("Día 3")) << "a day's table holds its exercises";

    // Order counts too: e1 comes first, as in the items, although e2 belongs to day 1. The bench
    // press has a catalogue code and no id, so the loader is not asked for it.
    EXPECT_EQ(*cargador.pedidos, (QStringList{"e1", "e2"})) << "each picture asked for once";
    EXPECT_EQ(test::pdfImageCount(pdf), 2) << "the bench press and e2; e1 and the unknown code leave empty cells";
    test::pdfToPng(pdf, "rutina_pdf_dos_dias");
}

TEST(RutinaPdf, PageNumbersOnlyFromTwoPagesOn) {
    const QByteArray corta = rutina_pdf_test::hacer(rutina_pdf_test::rutina(rutina_pdf_test::larga(3)));
    EXPECT_FALSE(test::pdfText(corta).join("").contains("Página"));

    const QByteArray pdf = rutina_pdf_test::hacer(rutina_pdf_test::rutina(rutina_pdf_test::larga(30)));
    const QStringList paginas = test::pdfText(pdf);
    ASSERT_GE(paginas.size(), 2);
    for (int i = 0; i < paginas.size(); ++i) {
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size()))) << i;
        EXPECT_TRUE(paginas[i].contains("Gym Centro")) << "the header on every page";
        EXPECT_TRUE(paginas[i].contains("05/03/2025"));
    }
    EXPECT_FALSE(paginas.join("").contains("Día")) << "one day: no heading";
    // One match per exercise over the joined pages: none is lost or printed twice at a page break.
    EXPECT_EQ(paginas.join("").count("Remo con barra"), 30);
    test::pdfToPng(pdf, "rutina_pdf_paginas");
}

TEST(RutinaPdf, WithoutACreationTimeItIsDatedToday) {
    OJson json = rutina_pdf_test::larga(1);
    json.erase("created_at");
    const QByteArray pdf = rutina_pdf_test::hacer(rutina_pdf_test::rutina(json), {}, "Gimnasio");
    const QString t = test::pdfText(pdf).join("");
    EXPECT_TRUE(t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) << t.toStdString();
    EXPECT_TRUE(t.contains("Gimnasio"));
    // Pads to two digits and cuts nothing: 5 gives "05", while 2025 stays whole.
    EXPECT_EQ(rutina_pdf::dosDigitos(5), "05");
    EXPECT_EQ(rutina_pdf::dosDigitos(12), "12");
    EXPECT_EQ(rutina_pdf::dosDigitos(2025), "2025");
}
