#pragma once

// End to end on the purchasing pages: the demo's searchable articles, stock and supplier
// balances on the stand-in, and the form's article and supplier choices.

#include "app_en_standin.h"

#include "app/screens/compras/compras_pages_fixture.h"

#include "screens/ventas/articulo_search_field.h"

#include <QLineEdit>

#include <algorithm>

namespace e2e {

using namespace std::chrono_literals;

class ComprasEnStandin : public AppEnStandin<test::ComprasPagesFixture> {
protected:
    // Articles of the demo catalogue, named in plain ASCII, that a search by their whole
    // description finds first.
    std::vector<nlohmann::json> articulosBuscables(size_t cuantos) {
        std::vector<nlohmann::json> out;
        const nlohmann::json catalogo = standin.get("/articulos");
        for (const nlohmann::json &a : catalogo.at("data")) {
            const std::string descripcion = a.at("descripcion");
            if (std::any_of(descripcion.begin(), descripcion.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; }))
                continue;
            const nlohmann::json hallados =
                standin.get("/articulos?search=" + descripcion).at("data"); // the client encodes it
            if (!hallados.empty() && hallados.at(0).at("id") == a.at("id")) out.push_back(a);
            if (out.size() == cuantos) break;
        }
        return out;
    }
    int64_t stockDe(const nlohmann::json &articulo) {
        return standin.get("/articulos/" + articulo.at("id").get<std::string>()).at("stock_actual");
    }
    int64_t saldoDe(const std::string &proveedorId) {
        return standin.get("/proveedores/" + proveedorId + "/cuenta-corriente").at("saldo");
    }
    // Types `texto` in the article search of the form on top and answers the dialog it opens.
    template <typename Dialogo, typename Llenar> void elegirArticulo(ArticuloSearchField *buscador, const QString &texto, Llenar llenar) {
        auto *campo = buscador->campo()->lineEdit();
        campo->clear();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
        ASSERT_TRUE(this->template waitDialog<Dialogo>()) << texto.toStdString();
        llenar(this->template dialog<Dialogo>());
        ASSERT_TRUE(this->waitNoDialog());
        test::processEvents();
    }
    // Chooses the supplier named `nombre` in the purchase form on top.
    void elegirProveedor(const QString &nombre) {
        QTest::mouseClick(this->child(QStringLiteral("proveedorSelector")), Qt::LeftButton);
        ASSERT_TRUE(this->waitShown(QStringLiteral("buscarProveedor")));
        this->typeShown(QStringLiteral("buscarProveedor"), nombre);
        ASSERT_TRUE(test::waitUntil([&] { return this->shown(QStringLiteral("proveedor")) != nullptr; }, 15s));
        QTest::mouseClick(this->shown(QStringLiteral("proveedor")), Qt::LeftButton);
        ASSERT_TRUE(this->waitNoDialog());
    }
};


} // namespace e2e
