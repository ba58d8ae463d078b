#pragma once

#include "core/widgets/form_dialog.h"
#include "models/importacion_socios_model.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

class QScrollArea;
class QStackedWidget;
class QLabel;

// The member import: on opening it uploads the spreadsheet as a dry run and shows what would
// be loaded; "Importar N socios" uploads it for real; "Listo" closes it answering true. While
// the real import runs it cannot be closed. Children by object name: "error", "cargando",
// "detalle", "importar" (the confirming button, also "Listo"), "cancelar".
class ImportarSociosDialog : public FormDialog {
    Q_OBJECT
public:
    ImportarSociosDialog(QByteArray bytes, QString nombreArchivo, QWidget *parent = nullptr);

    bool importando() const { return importando_; }
    bool hecho() const { return hecho_; }
    const std::optional<ImportacionSociosModel> &reporte() const { return reporte_; }
    const std::optional<QString> &error() const { return error_; }

    void reject() override;

protected:
    void confirmar() override;

private:
    void procesar(bool simular);
    void terminar(bool simular, std::optional<ImportacionSociosModel> reporte, std::exception_ptr falla);
    void mostrar();

    QByteArray bytes_;
    QString nombreArchivo_;
    std::optional<ImportacionSociosModel> reporte_;
    std::optional<QString> error_;
    bool importando_ = false;
    bool hecho_ = false;

    QStackedWidget *caras_;
    QLabel *errorLabel_;
    QWidget *cargando_;
    QScrollArea *detalle_;
};

namespace importar_socios_dialog {

// The text of a failed upload: the error answer's field error for "archivo", else its message;
// for no answer or anything else "No pudimos leer la planilla. Revisá la conexión y probá de nuevo.".
QString mensajeDe(std::exception_ptr error);
// True for a request that went out and got no answer in time: the service may have done it.
bool resultadoIncierto(std::exception_ptr error);
// Shown when the real import got no answer in time; the members list is read again.
inline const QString importacionIncierta =
    QStringLiteral("No sabemos si la importación se hizo: el servidor no respondió a tiempo. Volvimos a cargar la "
                   "lista de socios; revisala antes de importar de nuevo.");

// One line of a report as shown.
struct Linea {
    QString texto;
    enum class Estilo { negrita, normal, nota, tituloError, tituloAviso } estilo = Estilo::normal;
    bool operator==(const Linea &) const = default;
};
// The report's lines, before (`hecho` false) or after the real import.
std::vector<Linea> lineasDelReporte(const ImportacionSociosModel &reporte, bool hecho);

// "Importar 1 socio", "Importar 5 socios".
QString textoDeImportar(qint64 nuevos);

} // namespace importar_socios_dialog
