/*
 * Swaps Qt's two object hooks for functions that add to a pair of atomic counters, and puts the
 * earlier hooks back on destruction. The counters are shared by the whole process, so a flag lets
 * only one counting object exist at a time.
 */
#include "objetos_vivos.h"

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <atomic>
#include <stdexcept>

// Qt's table of tool hooks (exported by QtCore for debugging tools).
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace test {

namespace {

// Indexes of the table: its version, its size, then the two object hooks.
constexpr int kTamano = 1;
constexpr int kAlCrear = 3;
constexpr int kAlDestruir = 4;

std::atomic<qint64> creados{0};
std::atomic<qint64> destruidos{0};
std::atomic<bool> enUso{false};

void objetoCreado(QObject *) { creados.fetch_add(1, std::memory_order_relaxed); }
void objetoDestruido(QObject *) { destruidos.fetch_add(1, std::memory_order_relaxed); }

} // namespace

ObjetosVivos::ObjetosVivos() {
    // The table's size must exceed 4, the last index used, before either slot is touched.
    if (qtHookData[kTamano] <= static_cast<quintptr>(kAlDestruir))
        throw std::runtime_error("QtCore has no object hooks");
    // Throwing here skips the destructor, so the object already counting keeps its flag and hooks.
    if (enUso.exchange(true)) throw std::logic_error("ObjetosVivos is already counting");
    alCrearAntes_ = qtHookData[kAlCrear];
    alDestruirAntes_ = qtHookData[kAlDestruir];
    creados = 0;
    destruidos = 0;
    qtHookData[kAlCrear] = reinterpret_cast<quintptr>(&objetoCreado);
    qtHookData[kAlDestruir] = reinterpret_cast<quintptr>(&objetoDestruido);
}

ObjetosVivos::~ObjetosVivos() {
    qtHookData[kAlCrear] = alCrearAntes_;
    qtHookData[kAlDestruir] = alDestruirAntes_;
    enUso = false;
}

qint64 ObjetosVivos::vivos() const {
    // 5 made and 7 destroyed give -2.
    return creados.load(std::memory_order_relaxed) - destruidos.load(std::memory_order_relaxed);
}

qsizetype ObjetosVivos::ventanas() { return QApplication::topLevelWidgets().size(); }

} // namespace test
