// The floor of the start: the least Qt Widgets program, a window of the program's size, ended
// at its first frame (see primer_cuadro.h).
#include "primer_cuadro.h"

using primer_cuadro::vigilar;
Q_COREAPP_STARTUP_FUNCTION(vigilar)

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.resize(1280, 800);
    ventana.show();
    return QApplication::exec();
}
