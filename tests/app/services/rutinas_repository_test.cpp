// Routine and own-exercise requests against the fake service: paths, bodies, the multipart
// form with and without a picture, raw picture bytes, and strict answers.
#include "providers/rutinas_providers.h"

#include "app_fixture.h"
#include "core/json/json_read.h"
#include "core/network/api_error.h"

using test::Answer;
using OJ = nlohmann::ordered_json;

namespace rutinas_repository_test {

// The smallest routine these tests read back. The items need OJ::array(), since empty braces would
// make a null and not an empty list.
OJ rutina(const char *id = "r1") { return {{"id", id}, {"nombre", "Fuerza"}, {"items", OJ::array()}}; }

} // namespace rutinas_repository_test

class RutinasRepositoryTest : public test::AppFixture {
protected:
    std::shared_ptr<RutinasRepository> repo() { return container().read(rutinas_providers::rutinasRepositoryProvider); }
};

// The routes are patterns that accept any id, so a wrongly built path could still get an answer.
// That is why the exact target is checked after the calls.
TEST_F(RutinasRepositoryTest, RoutinesOfAMemberAndOneRoutine) {
    using rutinas_repository_test::rutina;
    // r2 comes before r1, so a repository that sorted by id would be noticed.
    service.on("GET", "^/gimnasio/socios/.*/rutinas", Answer::json(OJ::array({rutina("r2"), rutina("r1")})));
    service.on("POST", "^/gimnasio/socios/.*/rutinas", Answer::json(201, rutina("nueva")));
    service.on("GET", "^/gimnasio/rutinas/.*", Answer::json(rutina("a/b")));
    service.on("PUT", "^/gimnasio/rutinas/.*", Answer::json(rutina("r1")));
    service.on("DELETE", "^/gimnasio/rutinas/.*", Answer::empty());

    const auto lista = test::runSync(repo()->delSocio("s/1"));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].id, "r2") << "kept in the order received";
    EXPECT_EQ(service.last().target, "/gimnasio/socios/s%2F1/rutinas");

    EXPECT_EQ(test::runSync(repo()->ver("a/b")).id, "a/b");
    EXPECT_EQ(service.last().target, "/gimnasio/rutinas/a%2Fb");

    // Goal and notes are null on purpose: both keys must arrive as null and in this order, because
    // the body is compared as text.
    const OJ cuerpo = {{"nombre", "Fuerza"}, {"objetivo", nullptr}, {"notas", nullptr}, {"items", OJ::array()}};
    EXPECT_EQ(test::runSync(repo()->crear("s1", cuerpo)).id, "nueva");
    EXPECT_EQ(service.last().target, "/gimnasio/socios/s1/rutinas");
    EXPECT_EQ(service.last().body, R"({"nombre":"Fuerza","objetivo":null,"notas":null,"items":[]})");
    EXPECT_EQ(test::runSync(repo()->actualizar("r1", cuerpo)).id, "r1");
    EXPECT_EQ(service.last().method, "PUT");
    EXPECT_EQ(service.last().target, "/gimnasio/rutinas/r1");
    test::runSync(repo()->eliminar("r1"));
    EXPECT_EQ(service.last().method, "DELETE");
    EXPECT_EQ(service.last().target, "/gimnasio/rutinas/r1");

    // The second routine has an id but neither nombre nor items. One bad entry must fail the whole
    // list; it may not be dropped quietly.
    service.on("GET", "^/gimnasio/socios/.*/rutinas", Answer::json(OJ::array({rutina(), {{"id", "r3"}}})));
    EXPECT_THROW(test::runSync(repo()->delSocio("s1")), json_read::TypeError);
    service.on("GET", "^/gimnasio/socios/.*/rutinas", Answer::json(rutina()));
    EXPECT_THROW(test::runSync(repo()->delSocio("s1")), json_read::TypeError) << "an object where a list goes";
    // A refusal by the service is an ApiError, while an answer of the wrong shape is a
    // json_read::TypeError. Callers can tell the two apart.
    service.on("PUT", "^/gimnasio/rutinas/.*", Answer::json(422, {{"message", "Falta el nombre"}}));
    EXPECT_THROW(test::runSync(repo()->actualizar("r1", cuerpo)), ApiError);
}

TEST_F(RutinasRepositoryTest, ShareLinkIsAskedWithNoBody) {
    service.on("POST", "/gimnasio/rutinas/r1/enlace",
               Answer::json({{"enlace", "https://gym/r/1"}, {"whatsapp", "https://wa.me/?text=x"}}));
    const EnlaceRutina e = test::runSync(repo()->enlace("r1"));
    EXPECT_EQ(e.enlace, "https://gym/r/1");
    EXPECT_EQ(e.whatsapp, "https://wa.me/?text=x");
    EXPECT_EQ(service.last().body, "");
}

// Covers the list, the picture download and the upload form. The form is checked part by part,
// because a value that was not given must leave no part at all.
TEST_F(RutinasRepositoryTest, OwnExercisesTheirFormAndTheirPictures) {
    service.on("GET", "/gimnasio/ejercicios",
               Answer::json(OJ::array({{{"id", "e1"}, {"nombre", "Circuito"}, {"tiene_imagen", true}}})));
    service.on("POST", "/gimnasio/ejercicios",
               Answer::json(201, {{"id", "e2"}, {"nombre", "Remo"}, {"grupo", "Espalda"}, {"tiene_imagen", false}}));
    // The length 7 is given because of the zero byte: FF D8 FF 00 and then j, p, g. Without it the
    // string would end after three bytes, and the test would miss a picture cut at the zero.
    service.on("GET", "/gimnasio/ejercicios/e1/imagen", Answer::text(200, std::string("\xFF\xD8\xFF\x00jpg", 7), "image/jpeg"));

    const auto propios = test::runSync(repo()->ejerciciosPropios());
    ASSERT_EQ(propios.size(), 1u);
    EXPECT_TRUE(propios[0].tieneImagen);
    EXPECT_EQ(test::runSync(repo()->imagenEjercicio("e1")), QByteArray("\xFF\xD8\xFF\x00jpg", 7));

    // Group, picture and file name are all absent here, so the form shrinks to the name.
    const EjercicioPropioModel creado = test::runSync(repo()->crearEjercicio("Remo", std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(creado.id, "e2");
    auto partes = service.last().parts;
    ASSERT_EQ(partes.size(), 1u) << "the name alone";
    EXPECT_EQ(partes[0].name, "nombre");
    EXPECT_EQ(partes[0].content, "Remo");

    // Eight bytes of PNG signature and four dots of filler make the 12. Below, the part is sent as
    // image/png although its default name ends in .jpg, so the type follows the bytes and not the
    // name.
    const QByteArray png("\x89PNG\r\n\x1a\n....", 12);
    test::runSync(repo()->crearEjercicio("Remo", QString("Espalda"), png, std::nullopt));
    partes = service.last().parts;
    ASSERT_EQ(partes.size(), 3u);
    EXPECT_EQ(partes[1].name, "grupo");
    EXPECT_EQ(partes[1].content, "Espalda");
    EXPECT_EQ(partes[2].name, "imagen");
    EXPECT_EQ(partes[2].filename, "ejercicio.jpg") << "the name when none is given";
    EXPECT_EQ(partes[2].content, png.toStdString());
    EXPECT_EQ(partes[2].contentType, "image/png");

    // With no group the picture moves up to the second part, hence index 1 here and 2 above.
    test::runSync(repo()->crearEjercicio("Remo", std::nullopt, png, QString("mi foto.png")));
    partes = service.last().parts;
    ASSERT_EQ(partes.size(), 2u);
    EXPECT_EQ(partes[1].filename, "mi foto.png");

    // The error body is JSON on a route that normally gives raw bytes; it must not be handed back
    // as a picture.
    service.on("GET", "/gimnasio/ejercicios/e1/imagen", Answer::json(404, {{"message", "No"}}));
    EXPECT_THROW(test::runSync(repo()->imagenEjercicio("e1")), ApiError);
}
