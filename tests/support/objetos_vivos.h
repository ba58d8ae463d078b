#pragma once

// Counts the QObjects made and destroyed while it exists, through Qt's object hooks, so a test
// can tell whether something leaves objects behind.
//   test::ObjetosVivos objetos;
//   const qint64 antes = objetos.vivos();
//   ... open and close a page ...
//   EXPECT_EQ(objetos.vivos(), antes);
// One at a time; the hooks are put back as they were when it goes.

#include <QtGlobal>

namespace test {

class ObjetosVivos {
public:
    ObjetosVivos();
    ~ObjetosVivos();
    ObjetosVivos(const ObjetosVivos &) = delete;
    ObjetosVivos &operator=(const ObjetosVivos &) = delete;

    // Made minus destroyed since it was created (objects made before and destroyed since
    // count -1 each).
    qint64 vivos() const;
    // The top-level widgets there are now, hidden ones included.
    static qsizetype ventanas();

private:
    quintptr alCrearAntes_;
    quintptr alDestruirAntes_;
};

} // namespace test
