/*
 * gtest finds these overloads by argument-dependent lookup, which is why they sit in Qt's
 * namespace; failed comparisons then show text instead of raw bytes.
 */
#pragma once

// Readable gtest output for Qt values.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(", ").toStdString() << ']'; }
QT_END_NAMESPACE
