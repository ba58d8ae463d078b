// What showing text costs on its own: the least window that shows one line in the program's
// regular font and one in its bold, both registered from their files, ended at its first frame
// (see primer_cuadro.h). Neither a floor nor a bound; it tells how much of the start text takes.
#include "primer_cuadro.h"

#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>

using primer_cuadro::vigilar;
Q_COREAPP_STARTUP_FUNCTION(vigilar)

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    for (const char *fuente : {"PT_Sans-Web-Regular.ttf", "PT_Sans-Web-Bold.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(FUENTES_DIR "/") + QLatin1String(fuente));
    QApplication::setFont(QFont(QStringLiteral("PT Sans")));
    QWidget ventana;
    ventana.resize(1280, 800);
    auto *columna = new QVBoxLayout(&ventana);
    auto *titulo = new QLabel(QStringLiteral("Gym Centro"));
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    columna->addWidget(titulo);
    columna->addWidget(new QLabel(QStringLiteral("Buenos días, Ana")));
    ventana.show();
    return QApplication::exec();
}
