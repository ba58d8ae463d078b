#pragma once

#include "core/formato/mes.h"
#include "core/state/state.h"

// A chosen calendar month, held as its first day; starts at the current local month. The
// reports that choose a month each have their own subclass, so each keeps its own choice.
class MesNotifier : public state::Notifier<QDate> {
public:
    QDate build() override { return mes::actual(); }
    void anterior() { setState(mes::anterior(state())); }
    void siguiente() { setState(mes::siguiente(state())); }
    void elegir(const QDate &dia) { setState(mes::primerDia(dia)); }
};
