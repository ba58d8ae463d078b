#pragma once

// Work that would stall the event loop (parsing a large answer), run on the global thread pool
// and awaited:
//
//   Json body = co_await async::enSegundoPlano<Json>([bytes] { return json::parse(bytes); });
//
// `trabajo` must touch nothing the event loop's thread uses meanwhile. Its failure is rethrown
// to the awaiting coroutine.

#include "core/async/tasks.h"

#include <QCoroFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>

namespace async {

template <typename T> Task<T> enSegundoPlano(std::function<T()> trabajo) {
    // The result is moved out, never copied (a parsed answer can be large).
    struct Salida {
        std::optional<T> valor;
        std::exception_ptr error;
    };
    auto salida = std::make_shared<Salida>();
    auto promesa = std::make_shared<QPromise<void>>();
    QFuture<void> terminado = promesa->future();
    promesa->start();
    QThreadPool::globalInstance()->start([promesa, salida, trabajo = std::move(trabajo)] {
        try {
            salida->valor.emplace(trabajo());
        } catch (...) {
            salida->error = std::current_exception();
        }
        promesa->finish();
    });
    co_await terminado;
    if (salida->error) std::rethrow_exception(salida->error);
    co_return std::move(*salida->valor);
}

} // namespace async
