/*
 * Gives each key one definition, so that code refers to a constant instead of repeating the text.
 * Being inline, each string exists once in the program, where a plain const would give every
 * source file that includes the header its own copy.
 */
#pragma once

// The role and permission keys the application tests (UserModel::hasPermission).

#include <QString>
#include <QStringList>

namespace permission_keys {

// The business administrator: passes every permission test.
inline const QString adminComercio = QStringLiteral("admin_comercio");

// Each text is its constant's name in lower case with underscores. When renaming a constant keep
// its text, since the text is the key.
inline const QString ingresarVentas = QStringLiteral("ingresar_ventas");
inline const QString consultarVentas = QStringLiteral("consultar_ventas");
inline const QString ingresarDevoluciones = QStringLiteral("ingresar_devoluciones");
inline const QString abrirCaja = QStringLiteral("abrir_caja");
inline const QString actualizarCaja = QStringLiteral("actualizar_caja");
inline const QString modificarArticulos = QStringLiteral("modificar_articulos");
inline const QString modificarClientes = QStringLiteral("modificar_clientes");
inline const QString modificarProveedores = QStringLiteral("modificar_proveedores");
inline const QString ingresarCompras = QStringLiteral("ingresar_compras");
inline const QString verReportes = QStringLiteral("ver_reportes");
inline const QString modificarSocios = QStringLiteral("modificar_socios");
inline const QString verFichaMedica = QStringLiteral("ver_ficha_medica");
inline const QString armarRutinas = QStringLiteral("armar_rutinas");

} // namespace permission_keys
