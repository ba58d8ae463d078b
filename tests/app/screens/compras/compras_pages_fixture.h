#pragma once

// The purchasing pages offscreen at 1280x800, for an administrator (or the user given), with
// the local database of the article search and the service's records built by small helpers.

#include "app/screens/admin_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "fake_timers.h"
#include "local_database.h"

#include "controllers/compras_controller.h"
#include "controllers/proveedores_controller.h"

namespace test {

using OJson = nlohmann::ordered_json;

inline OJson paginaConRegistros(const OJson &data) {
    return {{"data", data}, {"current_page", 1}, {"last_page", 1}, {"per_page", 20}, {"total", data.size()}};
}
// The page of these records (a braced list of one record would be read as that record).
inline OJson paginaConRegistros(std::initializer_list<OJson> registros) {
    OJson data = OJson::array();
    for (const OJson &r : registros) data.push_back(r);
    return paginaConRegistros(data);
}

// Purchase `id` of 3 "Agua 500" at $150.00 from "Bebidas del Plata", on account, by "Ana".
inline OJson compraJson(const char *id = "c1", const char *estado = "completada") {
    OJson c = {{"id", id},
               {"total", 45000},
               {"forma_pago", "cuenta_corriente"},
               {"estado", estado},
               {"created_at", "2025-03-05T12:07:00Z"},
               {"numero_factura", "0001-00001234"},
               {"proveedor", {{"id", "p1"}, {"nombre", "Bebidas del Plata"}}},
               {"usuario", {{"name", "Ana"}}},
               {"items",
                {{{"articulo", {{"descripcion", "Agua 500"}}}, {"cantidad", 3}, {"precio_unitario", 15000}, {"subtotal", 45000}}}}};
    if (std::string(estado) == "anulada") c["motivo_anulacion"] = "Cargada dos veces";
    return c;
}

inline OJson proveedorJson(const char *id, const char *nombre, OJson cuit = nullptr, OJson telefono = nullptr,
                           OJson activo = true) {
    OJson p = {{"id", id}, {"nombre", nombre}, {"cuit", cuit}, {"contacto", nullptr}, {"direccion", nullptr},
               {"telefono", telefono}, {"email", nullptr}};
    if (!activo.is_null()) p["activo"] = activo;
    return p;
}

inline OJson articuloCompradoJson(const char *id, const char *descripcion, qint64 costo) {
    return {{"id", id}, {"descripcion", descripcion}, {"precio_costo", costo}, {"precio_venta", 150000}};
}

// Sale 40 made from a delivery note, paid by card.
inline OJson ventaJsonDeRemito() {
    return {{"id", "v9"}, {"numero", 40}, {"total", 300000}, {"forma_pago", "tarjeta"}, {"tipo_comprobante", "X"},
            {"estado", "completada"}, {"created_at", "2025-03-07T10:00:00Z"}, {"items", OJson::array()}};
}

class ComprasPagesFixture : public AdminPagesFixture {
protected:
    std::vector<state::Override> overrides() override {
        std::vector<state::Override> o = AdminPagesFixture::overrides();
        o.push_back(localDatabaseOverride(file));
        return o;
    }
    void TearDown() override {
        quieto(compras_controller::comprasListProvider);
        quieto(proveedores_controller::proveedoresListProvider);
        AdminPagesFixture::TearDown();
    }
    // The texts of the labels of that name under `w`, in order.
    static QStringList textos(QWidget *w, const char *nombre) {
        QStringList out;
        for (auto *l : w->findChildren<QLabel *>(QString::fromLatin1(nombre)))
            if (l->isVisibleTo(w)) out << l->text();
        return out;
    }

    size_t pedidos(const char *metodo, const char *ruta) const { return service.requests(metodo, ruta).size(); }
    // The button of that name on the top page itself, not in a dialog over it; null when none
    // is shown.
    QAbstractButton *enLaPagina(const QString &nombre) const {
        for (auto *b : pages()->top()->findChildren<QAbstractButton *>(nombre)) {
            bool enDialogo = false;
            for (QWidget *w = b; w && !enDialogo; w = w->parentWidget()) enDialogo = qobject_cast<QDialog *>(w) != nullptr;
            if (!enDialogo && b->isVisibleTo(pages()->top())) return b;
        }
        return nullptr;
    }
    // Clicks the button of that name of the dialog open over the page.
    void confirmarEnDialogo(const char *nombre) {
        QDialog *d = dialog();
        ASSERT_NE(d, nullptr);
        auto *b = d->findChild<QAbstractButton *>(QString::fromLatin1(nombre));
        ASSERT_NE(b, nullptr) << nombre;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // A form whose save is held by `compuerta` (the form on `debajo`): another page is opened
    // over it, the answer let through; the form closes itself, the page on top stays and the
    // window says `aviso`.
    void cerradoDebajoDeOtraPagina(QWidget *formulario, QWidget *debajo, const CompuertaPorTurnos &compuerta,
                                   const char *aviso) {
        const QPointer<QWidget> form(formulario);
        QWidget *encima = open(new QWidget);
        compuerta.abrir();
        ASSERT_TRUE(waitUntil([&] { return form.isNull(); })) << "the form closes itself";
        EXPECT_EQ(pages()->top(), encima) << "the page on top stays";
        EXPECT_EQ(pages()->depth(), 2);
        EXPECT_TRUE(waitForMessage(QString::fromUtf8(aviso)));
        pages()->pop();
        EXPECT_EQ(pages()->top(), debajo);
    }

    TempDatabaseFile file;
};

} // namespace test
