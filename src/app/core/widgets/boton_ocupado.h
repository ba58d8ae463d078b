#pragma once

// The busy state of a push button whose click sends a write: while busy it is off (a second
// press does nothing) and a small spinner stands in place of its text and icon, at the same
// width; when it ends the text and icon come back.
//   boton_ocupado::poner(boton, true);  ...  boton_ocupado::poner(boton, false);
//   boton_ocupado::mientras(boton, [id] { return borrar(id); }, [](std::exception_ptr) { ... });

#include "core/async/tasks.h"

#include <exception>
#include <functional>

class QAbstractButton;

namespace boton_ocupado {

void poner(QAbstractButton *boton, bool ocupado);
bool esta(const QAbstractButton *boton);

// Unless `boton` is busy already, starts the task `empezar` makes with the button busy; when
// it ends the button comes back (while it exists) and `fin` gets the failure, or null.
// Answers whether it started.
bool mientras(QAbstractButton *boton, std::function<async::Task<void>()> empezar,
              std::function<void(std::exception_ptr)> fin = {});

} // namespace boton_ocupado
