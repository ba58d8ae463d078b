// The program as the host runs it, ended at the first frame of the page FIGURAS_PAGINA names
// (see primer_cuadro.h). Lives beside libApp.so, where the host looks for it.
#include "primer_cuadro.h"

#include "host_program.h"

using primer_cuadro::vigilar;
Q_COREAPP_STARTUP_FUNCTION(vigilar)

int main(int argc, char **argv) { return host::run(argc, argv); }
