// A search that a newer keystroke supersedes is aborted: its connection closes before any
// answer, nothing falls back to the local copy, and every keystroke still searches at once.
#include "app_fixture.h"
#include "local_database.h"

#include "controllers/articulos_controller.h"
#include "core/config/settings.h"
#include "core/network/api_client.h"
#include "core/network/cancelacion.h"
#include "providers/articulos_providers.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace ac = articulos_controller;

namespace busqueda_cancelada_test {

// An HTTP server on loopback that answers the targets it is told to and holds every other
// request open, noting which held requests the client gave up on.
class ServidorQueRetiene {
public:
    struct Pedido {
        QString target;
        bool respondido = false;
        bool abandonado = false; // the client closed the connection before an answer
    };

    explicit ServidorQueRetiene(std::function<std::optional<QByteArray>(const QString &target)> responder)
        : responder_(std::move(responder)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket *s = server_.nextPendingConnection()) atender(s);
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort())); }
    const std::vector<std::shared_ptr<Pedido>> &pedidos() const { return pedidos_; }
    std::shared_ptr<Pedido> pedido(const QString &target) const {
        for (const auto &p : pedidos_)
            if (p->target == target) return p;
        return nullptr;
    }

private:
    void atender(QTcpSocket *socket) {
        auto leido = std::make_shared<QByteArray>();
        auto actual = std::make_shared<std::shared_ptr<Pedido>>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, leido, actual] {
            leido->append(socket->readAll());
            if (!leido->contains("\r\n\r\n")) return;
            auto pedido = std::make_shared<Pedido>();
            pedido->target = QString::fromLatin1(leido->left(leido->indexOf("\r\n")).split(' ').value(1));
            leido->clear();
            *actual = pedido;
            pedidos_.push_back(pedido);
            if (const auto cuerpo = responder_(pedido->target)) {
                pedido->respondido = true;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                              QByteArray::number(cuerpo->size()) + "\r\n\r\n" + *cuerpo);
                socket->disconnectFromHost();
            }
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, actual] {
            if (*actual && !(*actual)->respondido) (*actual)->abandonado = true;
            socket->deleteLater();
        });
    }

    QTcpServer server_;
    std::function<std::optional<QByteArray>(const QString &)> responder_;
    std::vector<std::shared_ptr<Pedido>> pedidos_;
};

QByteArray pagina(const std::string &id) {
    return QByteArray::fromStdString(
        nlohmann::ordered_json{{"data", {{{"id", id}, {"descripcion", "Agua"}, {"precio_costo", 1}, {"precio_venta", 2}}}},
                               {"current_page", 1},
                               {"last_page", 1},
                               {"total", 1}}
            .dump());
}

} // namespace busqueda_cancelada_test

class BusquedaCanceladaTest : public test::AppFixture {
protected:
    test::TempDatabaseFile file;
    std::vector<state::Override> overrides() override { return {test::localDatabaseOverride(file)}; }
};

TEST_F(BusquedaCanceladaTest, EachKeystrokeSearchesAtOnceAndAbortsTheSearchItSupersedes) {
    using busqueda_cancelada_test::ServidorQueRetiene;
    // Only the full word is answered; the searches of its first letters stay open.
    ServidorQueRetiene servidor([](const QString &target) -> std::optional<QByteArray> {
        if (target == "/articulos?search=agu") return busqueda_cancelada_test::pagina("agu");
        return std::nullopt;
    });
    settings::setApiBaseUrl(servidor.url());
    resetContainer();

    std::vector<QString> vistos;
    auto suscripcion = container().listen<state::AsyncValue<PaginatedResponse<ArticuloModel>>>(ac::articulosListProvider,
                                          [&](const state::AsyncValue<PaginatedResponse<ArticuloModel>> *, const state::AsyncValue<PaginatedResponse<ArticuloModel>> &v) {
                                              if (v.isData()) vistos.push_back(v.value().data.at(0).id);
                                          });
    const auto filtros = container().read(ac::articuloFiltersProvider.notifier());
    for (const char *texto : {"a", "ag", "agu"}) {
        filtros->set(filtros->state().copyWith(QString::fromLatin1(texto)));
        const QString target = QStringLiteral("/articulos?search=") + QLatin1String(texto);
        ASSERT_TRUE(test::waitUntil([&] { return servidor.pedido(target) != nullptr; })) << "no delay: " << texto;
    }
    ASSERT_TRUE(test::waitUntil([&] { return !vistos.empty(); }));
    EXPECT_EQ(vistos, std::vector<QString>{QStringLiteral("agu")});

    // The list's first search (no text) is superseded too.
    for (const char *superada : {"/articulos", "/articulos?search=a", "/articulos?search=ag"}) {
        SCOPED_TRACE(superada);
        ASSERT_TRUE(test::waitUntil([&] { return servidor.pedido(superada)->abandonado; }))
            << "the superseded search's connection stays open";
    }
    EXPECT_EQ(servidor.pedidos().size(), 4u);
    EXPECT_FALSE(servidor.pedido("/articulos?search=agu")->abandonado);
}

TEST_F(BusquedaCanceladaTest, ACancelledRequestFailsAsCancelledNotAsNoAnswer) {
    using busqueda_cancelada_test::ServidorQueRetiene;
    ServidorQueRetiene servidor([](const QString &) { return std::nullopt; });
    settings::setApiBaseUrl(servidor.url());
    resetContainer();
    auto repositorio = container().read(articulos_providers::articulosRepositoryProvider);

    auto cancelacion = std::make_shared<Cancelacion>();
    auto busqueda = repositorio->listar(QStringLiteral("agua"), cancelacion);
    ASSERT_TRUE(test::waitUntil([&] { return !servidor.pedidos().empty(); }));
    cancelacion->cancelar();
    // No fallback to the local copy: that is for a search that got no answer.
    EXPECT_THROW(test::runSync(std::move(busqueda)), SolicitudCancelada);
    ASSERT_TRUE(test::waitUntil([&] { return servidor.pedidos().front()->abandonado; }));

    // Cancelled before it starts: the request is aborted as soon as it is made.
    EXPECT_THROW(test::runSync(repositorio->listar(QStringLiteral("agua"), cancelacion)), SolicitudCancelada);
}
