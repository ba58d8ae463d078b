// Every figure of the performance work beside its floor, in one run (not a timed test). See
// bench/README.md.
#include "figuras/figuras.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<std::pair<const char *, std::function<void()>>> grupos = {
        {"arranque", figuras::arranque},     {"impresion", figuras::impresion}, {"pdf", figuras::pdf},
        {"pull", figuras::pull},             {"busqueda", figuras::busqueda},   {"lista", figuras::listaLocal},
        {"reapertura", figuras::reaperturas}, {"escrituras", figuras::escrituras}};
    // With names on the command line, only those groups.
    const auto pedido = [&](const char *nombre) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], nombre) == 0) return true;
        return false;
    };
    std::printf("%-52s %10s %-4s  %-26s %s\n", "figura", "valor", "", "piso", "");
    for (const auto &[nombre, medir] : grupos)
        if (pedido(nombre)) medir();
    return 0;
}
