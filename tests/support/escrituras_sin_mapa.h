#pragma once

// Fails the test run when a page or controller test made the application send a request that
// writes (POST, PUT, PATCH, DELETE) outside a write of the map of writes: such a write would
// leave the pages that show what it changed with the old figures. The scripted service notes
// every request it receives; requests that change nothing a page shows are listed as such.
//
// A test that sends writes below the map on purpose (straight through a repository, or the
// synchronisation engine driven by itself, without the controller that puts its replay in the
// map) says so:
//   test::escrituras_sin_mapa::FueraDelMapa fuera;

#include <string>

namespace test::escrituras_sin_mapa {

// The scripted service received `method` on `path`; `simulacion`: an import's dry run.
void anotar(const std::string &method, const std::string &path, bool simulacion);

class FueraDelMapa {
public:
    FueraDelMapa();
    ~FueraDelMapa();
    FueraDelMapa(const FueraDelMapa &) = delete;
    FueraDelMapa &operator=(const FueraDelMapa &) = delete;
};

// Watches the tests of pages and controllers; a global tear-down reports what was sent outside
// the map, by test. Called once from main.
void instalar();

} // namespace test::escrituras_sin_mapa
