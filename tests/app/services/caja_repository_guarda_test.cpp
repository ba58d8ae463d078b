// A register write that gets no answer falls back to the local tables and the queue: the
// business's kept writes forget it only once that local write is stored, so a refused local
// write leaves it kept (never in neither place).
#include "local_database_fixture.h"

#include "core/offline/guarda_de_escrituras.h"
#include "providers/caja_providers.h"

using test::Answer;

namespace caja_repository_guarda {

class CajaRepositoryGuardaTest : public test::LocalDatabaseFixture {
protected:
    std::shared_ptr<CajaRepository> repo() { return container().read(caja_providers::cajaRepositoryProvider); }
    void sql(const QString &text) {
        test::RawSqliteFile raw(file.path());
        raw.exec(text);
    }

    std::shared_ptr<GuardaDeEscrituras> guarda = std::make_shared<GuardaDeEscrituras>();
};

TEST_F(CajaRepositoryGuardaTest, AWriteWithoutAnAnswerIsForgottenOnlyOnceItIsQueued) {
    struct Caso {
        const char *tipo;
        const char *ruta;
        const char *operacion;
        std::function<async::Task<void>(CajaRepository &, IntencionDeEscritura)> enviar;
    };
    const Caso casos[] = {
        {"cajaAbierta", "/caja/abrir", "abrir_caja",
         [](CajaRepository &r, IntencionDeEscritura i) { return async::sinValor(r.abrir(std::move(i), 100000)); }},
        {"movimientoDeCaja", "/caja/movimiento", "registrar_movimiento",
         [](CajaRepository &r, IntencionDeEscritura i) {
             return async::sinValor(r.registrarMovimiento(std::move(i), 80000, QStringLiteral("Banco"), QStringLiteral("retiro")));
         }},
    };
    ASSERT_TRUE(operaciones().empty()); // the file and its tables are made on first use
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        // The connection is cut once the request was sent: it may have been recorded.
        service.on("POST", caso.ruta, Answer::dropped());
        const IntencionDeEscritura intencion = IntencionDeEscritura::nueva(
            QString::fromLatin1(caso.tipo), QStringLiteral("c1"), QStringLiteral("Retiro de caja: Banco"), 80000,
            QStringLiteral("Ana"), guarda);

        sql(QStringLiteral("CREATE TRIGGER cola_llena BEFORE INSERT ON operaciones_pendientes "
                           "BEGIN SELECT RAISE(ABORT, 'cola llena'); END;"));
        EXPECT_ANY_THROW(test::runSync(caso.enviar(*repo(), intencion)));
        EXPECT_TRUE(guarda->contiene(intencion.id)) << "the queue refused it: still kept";
        EXPECT_TRUE(operaciones().empty());

        sql(QStringLiteral("DROP TRIGGER cola_llena;"));
        test::runSync(caso.enviar(*repo(), intencion));
        EXPECT_FALSE(guarda->contiene(intencion.id)) << "queued: the replay settles it";
        const auto ops = operaciones();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].entidadLocalId, intencion.id);
        EXPECT_EQ(ops[0].tipoOperacion, caso.operacion);
        const auto enviados = service.requests("POST", caso.ruta);
        ASSERT_EQ(enviados.size(), 2u);
        for (const auto &r : enviados) EXPECT_EQ(r.json().at("id"), intencion.id.toStdString());
        sql(QStringLiteral("DELETE FROM operaciones_pendientes;"));
    }
}

} // namespace caja_repository_guarda
