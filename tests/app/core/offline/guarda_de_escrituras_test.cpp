// The writes of unknown outcome outlive the program: written whole to the business's file on
// every change, read back by the next run, and a damaged file is set aside, never overwritten.
#include "core/offline/guarda_de_escrituras.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Builds the same write for the same arguments, so a test can compare what was read back with a
// freshly built one. The time has 120 milliseconds, which a format with whole seconds would lose.
EscrituraIncierta escritura(const QString &id, const QString &registro, std::optional<qint64> monto = 700000) {
    OrderedJson cuerpo;
    // The keys go in as id, monto, forma_pago, which is not alphabetical, so a container that
    // sorts its keys would be noticed. An absent amount becomes 0 in the body while the field
    // itself stays empty.
    cuerpo["id"] = id;
    cuerpo["monto"] = monto.value_or(0);
    cuerpo["forma_pago"] = "efectivo";
    return {id,
            QStringLiteral("pagoDeCliente"),
            registro,
            QStringLiteral("Pago del cliente Ana Gómez"),
            monto,
            QDateTime(QDate(2026, 12, 18), QTime(14, 5, 3, 120), Qt::UTC),
            QStringLiteral("Juan"),
            QStringLiteral("/clientes/") + registro + QStringLiteral("/pagos"),
            cuerpo};
}

class GuardaDeEscriturasTest : public ::testing::Test {
protected:
    // The folder negocio is not created here, so the first write has to make it.
    QString archivo() const { return dir.filePath(QStringLiteral("negocio/escrituras_inciertas.json")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(GuardaDeEscriturasTest, WhatIsKeptIsReadBackByTheNextRunExactlyAndInOrder) {
    {
        GuardaDeEscrituras guarda(archivo());
        guarda.guardar(escritura(QStringLiteral("p-1"), QStringLiteral("c1")));
        // Without an amount, to show that the missing value comes back as missing and not as 0.
        guarda.guardar(escritura(QStringLiteral("p-2"), QStringLiteral("c1"), std::nullopt));
        guarda.guardar(escritura(QStringLiteral("p-3"), QStringLiteral("c2")));
        guarda.olvidar(QStringLiteral("p-3"));
    }
    // A second object on the same path stands for the next run: it knows only what the first one
    // left on disk.
    GuardaDeEscrituras despues(archivo());
    ASSERT_EQ(despues.todas().size(), 2u);
    EXPECT_EQ(despues.todas()[0], escritura(QStringLiteral("p-1"), QStringLiteral("c1")));
    EXPECT_EQ(despues.todas()[1], escritura(QStringLiteral("p-2"), QStringLiteral("c1"), std::nullopt));
    EXPECT_EQ(despues.todas()[0].cuerpo.dump(), R"({"id":"p-1","monto":700000,"forma_pago":"efectivo"})")
        << "the body keeps its key order: it is sent again as it went";
    // Both p-1 and p-2 match this type and record; the one kept first is returned.
    EXPECT_EQ(despues.pendiente(QStringLiteral("pagoDeCliente"), QStringLiteral("c1"))->id, QStringLiteral("p-1"));
    EXPECT_FALSE(despues.pendiente(QStringLiteral("pagoDeCliente"), QStringLiteral("c2")));
    // Type and record must both match: c1 has writes waiting, but none of this type.
    EXPECT_FALSE(despues.pendiente(QStringLiteral("stockAjustado"), QStringLiteral("c1")));

    despues.olvidar(QStringLiteral("p-1"));
    despues.olvidar(QStringLiteral("p-2"));
    EXPECT_FALSE(QFile::exists(archivo())) << "nothing kept, no file";
}

TEST_F(GuardaDeEscriturasTest, KeepingTheSameWriteAgainReplacesItWhereItStands) {
    GuardaDeEscrituras guarda(archivo());
    guarda.guardar(escritura(QStringLiteral("p-1"), QStringLiteral("c1")));
    guarda.guardar(escritura(QStringLiteral("p-2"), QStringLiteral("c1")));
    EscrituraIncierta otraVez = escritura(QStringLiteral("p-1"), QStringLiteral("c1"));
    // Same id with a time one minute later, so it is clear which of the two versions was kept.
    otraVez.cuando = otraVez.cuando.addSecs(60);
    guarda.guardar(otraVez);
    ASSERT_EQ(guarda.todas().size(), 2u);
    // The replaced write is still at position 0, ahead of p-2. Adding it at the end would change
    // the order in which the writes are listed.
    EXPECT_EQ(guarda.todas()[0].cuando, otraVez.cuando);
    EXPECT_TRUE(guarda.contiene(QStringLiteral("p-2")));
    EXPECT_FALSE(guarda.contiene(QStringLiteral("p-9")));
}

TEST_F(GuardaDeEscriturasTest, ADamagedFileIsSetAsideAndNeverOverwritten) {
    // Four kinds of damage: JSON cut short, a list where an object is expected, an entry without
    // most of its fields, and a complete entry whose body has the id "otro" while the entry itself
    // says p-1.
    const std::vector<QByteArray> danados{
        "{", "[]", R"({"escrituras":[{"id":"p-1"}]})",
        R"({"escrituras":[{"id":"p-1","tipo":"pagoDeCliente","registro_id":"c1","descripcion":"x","monto":null,)"
        R"("cuando":"2026-12-18T14:05:03.120Z","quien":"J","ruta":"/x","cuerpo":{"id":"otro"}}]})",
    };
    for (const QByteArray &contenido : danados) {
        SCOPED_TRACE(contenido.toStdString());
        // Each case starts from an empty folder; otherwise the files set aside by earlier cases
        // would add to the count below.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(QFileInfo(archivo()).path());
        QFile f(archivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        f.close();
        GuardaDeEscrituras guarda(archivo());
        EXPECT_TRUE(guarda.todas().empty());
        // The name has a part that varies between the dash and the extension, so it is found by
        // pattern.
        const QStringList aparte =
            QDir(QFileInfo(archivo()).path()).entryList({QStringLiteral("escrituras_inciertas.ilegible-*.json")});
        ASSERT_EQ(aparte.size(), 1);
        QFile apartado(QFileInfo(archivo()).dir().filePath(aparte.front()));
        ASSERT_TRUE(apartado.open(QIODevice::ReadOnly));
        EXPECT_EQ(apartado.readAll(), contenido);
        // With the damaged file moved away, the store goes on working and writes a new file under
        // the usual name.
        guarda.guardar(escritura(QStringLiteral("p-5"), QStringLiteral("c1")));
        EXPECT_EQ(GuardaDeEscrituras(archivo()).todas().size(), 1u);
    }
}

TEST_F(GuardaDeEscriturasTest, OneUnreadableEntrySetsTheFileAsideAndTheReadableOnesStay) {
    {
        GuardaDeEscrituras guarda(archivo());
        guarda.guardar(escritura(QStringLiteral("p-1"), QStringLiteral("c1")));
        guarda.guardar(escritura(QStringLiteral("p-2"), QStringLiteral("c2")));
    }
    QFile f(archivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray contenido = f.readAll();
    f.close();
    // Turns "tipo":"pagoDeCliente" of p-2 into "tipo":7,"x":"pagoDeCliente". The file is still
    // valid JSON and only this entry has a field of the wrong kind. If the stored layout changed
    // and the text were not found, both entries would load and the count below would fail.
    contenido.replace("\"p-2\",\"tipo\"", "\"p-2\",\"tipo\":7,\"x\"");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
    f.close();

    GuardaDeEscrituras guarda(archivo());
    ASSERT_EQ(guarda.todas().size(), 1u);
    EXPECT_EQ(guarda.todas().front().id, QStringLiteral("p-1"));
    // Gives the names of the files that this object set aside when it loaded, relative to the
    // folder of the main file.
    ASSERT_EQ(guarda.apartados().size(), 1u);
    QFile apartado(QFileInfo(archivo()).dir().filePath(guarda.apartados().front()));
    ASSERT_TRUE(apartado.open(QIODevice::ReadOnly));
    EXPECT_EQ(apartado.readAll(), contenido) << "set aside as it was";
    EXPECT_EQ(GuardaDeEscrituras(archivo()).todas().size(), 1u) << "the readable one goes on in the business's file";
    // The main file now holds p-1 alone, so a later run reads it without setting anything aside
    // again.
    EXPECT_TRUE(GuardaDeEscrituras(archivo()).apartados().empty());
}

// Kept before its request leaves; a run that ends then leaves it of unknown outcome.
TEST_F(GuardaDeEscriturasTest, AWriteBeingSentIsOnDiskAndOfUnknownOutcomeForTheNextRun) {
    GuardaDeEscrituras guarda(archivo());
    const EscrituraIncierta e = escritura(QStringLiteral("p-1"), QStringLiteral("c1"));
    // Stored at once, marked as being sent. Within this object it is found by enviandose and not
    // by pendiente until its outcome is known to be missing.
    guarda.enviar(e);
    EXPECT_TRUE(guarda.todas().empty()) << "this run awaits its answer";
    EXPECT_FALSE(guarda.pendiente(e.tipo, e.registroId));
    ASSERT_TRUE(guarda.enviandose(e.tipo, e.registroId));

    // Opened while the first object still waits, as if the program had ended at this point. The
    // new run sent nothing itself, so it lists the write as pending, and the stored mark tells
    // that it was cut off while being sent.
    GuardaDeEscrituras siguiente(archivo());
    ASSERT_TRUE(siguiente.pendiente(e.tipo, e.registroId));
    EXPECT_TRUE(siguiente.pendiente(e.tipo, e.registroId)->enviando);
    EXPECT_FALSE(siguiente.enviandose(e.tipo, e.registroId));

    // The request ended without an answer: the write becomes pending in this run too, and the mark
    // is cleared on disk.
    guarda.sinRespuesta(e.id);
    ASSERT_TRUE(guarda.pendiente(e.tipo, e.registroId));
    EXPECT_FALSE(GuardaDeEscrituras(archivo()).todas().front().enviando);

    // Sent again later: it keeps the time it was first made.
    EscrituraIncierta otraVez = e;
    otraVez.cuando = e.cuando.addSecs(600);
    // Unlike guardar, which takes the new time for a known id, enviar keeps the earlier one: the
    // ten minutes added here are not stored.
    guarda.enviar(otraVez);
    EXPECT_EQ(GuardaDeEscrituras(archivo()).todas().front().cuando, e.cuando);
}
