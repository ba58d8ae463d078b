#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class QLabel;
class IconButton;

// A date field of the member form: its label over a box that reads "Sin fecha" or the date
// as day/month/year, with a calendar mark while unset and a clear button ("Quitar fecha")
// once set. A click opens the date picker between `primera` and `ultima`. The value is the
// text YYYY-MM-DD (kept as received until another day is picked). Children by object name:
// "valorFecha", "quitarFecha".
class CampoFecha : public QWidget {
    Q_OBJECT
public:
    CampoFecha(const QString &etiqueta, std::optional<QString> valor, QDate primera, QDate ultima,
               QWidget *parent = nullptr);

    const std::optional<QString> &valor() const { return valor_; }
    void setValor(std::optional<QString> valor);
    // The day the picker starts on: the value when it reads as a date, otherwise today, or the
    // last selectable day when that lies before today; always within the allowed days.
    QDate diaInicial() const;
    void elegir();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QString> valor_;
    QDate primera_;
    QDate ultima_;
    QLabel *texto_;
    QLabel *calendario_;
    IconButton *quitar_;
};
