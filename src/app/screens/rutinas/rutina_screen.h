#pragma once

// "Rutina": one routine of a member, with its days and exercises, and the actions to print
// it, save it as a PDF, send its public link through WhatsApp or copy it; users who build
// routines also edit and delete it from the title bar. Children by object name: "editar",
// "borrar", "imprimir", "whatsapp", "copiarEnlace", "pdf", "nombreRutina", "socio",
// "objetivo", "notas", "dia" (one per day heading), and one RutinaFila per exercise.

#include "core/async/tasks.h"
#include "core/documentos/documento.h"
#include "models/rutina_model.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <optional>

class IconButton;
class PaginaConEstados;
namespace state {
class Consumer;
}

class RutinaScreen : public QWidget {
    Q_OBJECT
public:
    RutinaScreen(QString rutinaId, QString socioId, QString socioNombre, QWidget *parent = nullptr);

    PaginaConEstados *pagina() const { return pagina_; }

private:
    void render();
    QWidget *contenido(const RutinaModel &rutina);
    const RutinaModel *rutina();
    void editar();
    async::Task<void> imprimir();
    async::Task<void> compartirPdf();
    async::Task<void> enviar(bool soloCopiar = false);
    void eliminar();
    async::Task<void> borrar();

    QString rutinaId_;
    QString socioId_;
    QString socioNombre_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    IconButton *editar_;
    IconButton *borrar_;
    std::optional<RutinaModel> mostrada_;
};

namespace rutina_screen {

// "Rutina <socio> - <rutina>.pdf" without \ / : * ? " < > | or control characters.
QString archivo(const QString &socioNombre, const RutinaModel &rutina);

// The routine's PDF for the signed-in business ("Gimnasio" without a name), with the own
// exercises' pictures from their cached provider.
async::Task<QByteArray> pdf(RutinaModel rutina, QString socioNombre);
// The same document, to print.
async::Task<documento::Documento> documentoDe(RutinaModel rutina, QString socioNombre);

} // namespace rutina_screen
