#pragma once

// The spreadsheet actions of the members list: the sample file, the export and the import.

#include <QByteArray>

class QWidget;

namespace socios_planilla {

// The sample spreadsheet: UTF-8 with a byte-order mark, ";" between fields, CR LF after every
// line: the header and one sample member.
QByteArray plantilla();

// Each runs on its own and shows its outcome as a floating message while `pagina` exists.
// "Descargar planilla de ejemplo": saves the sample as "planilla_socios.csv".
void descargarPlanilla(QWidget *pagina);
// "Exportar socios": saves the service's file, as received, as "socios.csv".
void exportar(QWidget *pagina);
// "Importar desde Excel": picks one xlsx or csv file and opens the import dialog; after a
// finished import the members list is asked for again.
void importar(QWidget *pagina);

} // namespace socios_planilla
