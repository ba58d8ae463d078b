#pragma once

// Parts of the electronic-invoicing set-up page (private to it): a numbered step card and the
// instructions panel.

#include <QWidget>

class PlainLabel;
class QGraphicsOpacityEffect;
class QToolButton;
class QVBoxLayout;

// A card with a first row of a round mark (the number on indigo until done, then a white check
// on green) and the title; an enabled step shows its content under the row, one that is not
// enabled is drawn at half opacity without content. Object names: "paso1".."paso3" for the
// card, "marca" for the round mark.
class PasoArca : public QWidget {
    Q_OBJECT
public:
    PasoArca(int numero, const QString &titulo, QWidget *contenido, QWidget *parent = nullptr);

    void actualizar(bool hecho, bool habilitado);
    bool hecho() const { return hecho_; }
    bool habilitado() const { return habilitado_; }
    QWidget *contenido() const { return contenido_; }

private:
    class Marca;
    Marca *marca_;
    QWidget *contenido_;
    QWidget *espacio_;
    QGraphicsOpacityEffect *opacidad_;
    bool hecho_ = false;
    bool habilitado_ = true;
};

// An expandable panel, expanded at first, with the numbered steps to get the certificate of
// the production or the test environment. Object names: "instrucciones", its header
// "verInstrucciones", each step's text "instruccion".
class InstruccionesArca : public QWidget {
    Q_OBJECT
public:
    explicit InstruccionesArca(QWidget *parent = nullptr);

    void setProduccion(bool produccion);
    bool produccion() const { return produccion_; }
    bool expandido() const;
    // The texts of the steps shown, in order.
    QStringList pasos() const;

private:
    void llenar();

    bool produccion_ = false;
    bool lleno_ = false;
    QToolButton *encabezado_;
    QWidget *cuerpo_;
    QVBoxLayout *lista_;
};
