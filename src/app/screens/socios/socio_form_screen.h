#pragma once

#include "models/socio_model.h"

#include <QMap>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class CampoDeTexto;
class CampoFecha;
class GuardadoDeFormulario;
class PrimaryButton;
class QCheckBox;
class QLabel;
class QVBoxLayout;
namespace state {
class Consumer;
}

// "Nuevo socio" / "Editar socio": the member's data, emergency contact and, for users allowed
// to see it, the medical record; the service checks the data and its field errors show under
// the fields. Children by object name: one CampoDeTexto per body key (named by the key),
// "descuento", the CampoFecha "fecha_nacimiento" and "apto_medico_vence", the boxes
// "consentimiento_salud" and "activo", "guardar".
class SocioFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit SocioFormScreen(std::optional<SocioModel> socio, QWidget *parent = nullptr);
    ~SocioFormScreen() override;

    bool guardando() const;

private:
    CampoDeTexto *campo(QVBoxLayout *columna, const QString &clave, const QString &etiqueta, int lineas = 1,
                        int teclado = 0);
    void titulo(QVBoxLayout *columna, const QString &texto, const QString &subtitulo = QString());
    void guardar();
    void mostrarErrores();

    std::optional<SocioModel> socio_;
    bool verFichaMedica_ = false;
    state::Consumer *consumer_;
    QMap<QString, CampoDeTexto *> campos_;
    CampoDeTexto *descuento_;
    CampoFecha *nacimiento_;
    CampoFecha *aptoVence_ = nullptr;
    QCheckBox *consentimiento_ = nullptr;
    QLabel *consentimientoNota_ = nullptr;
    QCheckBox *activo_;
    PrimaryButton *guardar_;
    std::unique_ptr<GuardadoDeFormulario> guardado_;
};
