#pragma once

// The demo business the stand-in seeds on its first start, made once for each build of the
// stand-in and each day and shared by the tests: each test starts from a copy of it instead of
// seeding its own (a few seconds each).
//   QFile::copy(test::semillaCompartida(), datos);

#include <QString>

namespace test {

// The path of the seeded data file; made on first use (by whichever test comes first).
// Throws when the stand-in does not start.
QString semillaCompartida();

} // namespace test
