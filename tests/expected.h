// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program must show, written out independently of the form it is checked against,
// in catalogue.json, which the Python tests read too; the build hands it in as catalogueJson.

#include "catalogue_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace expected {

namespace detail {

inline QJsonObject catalogue()
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(catalogueJson), &error);
    if (!document.isObject())
        qFatal("catalogue.json: %s", qPrintable(error.errorString()));
    return document.object();
}

inline QStringList strings(const QJsonArray &array)
{
    QStringList list;
    for (const QJsonValue &value : array)
        list << value.toString();
    return list;
}

template <typename T>
std::array<T, 4> four(const QJsonArray &array, T (*convert)(const QJsonValue &))
{
    if (array.size() != 4)
        qFatal("catalogue.json: four oceans expected");
    std::array<T, 4> result{};
    for (std::size_t k = 0; k < result.size(); ++k)
        result[k] = convert(array[qsizetype(k)]);
    return result;
}

inline const QJsonObject data = catalogue();

} // namespace detail

inline const QString title = detail::data["title"_L1].toString();

// What a screen reader names the window's parts.
namespace names {
inline const QString heading = detail::data["names"_L1]["heading"_L1].toString();
inline const QString oceans = detail::data["names"_L1]["oceans"_L1].toString();
inline const QString gulfs = detail::data["names"_L1]["gulfs"_L1].toString();
inline const QString report = detail::data["names"_L1]["report"_L1].toString();
} // namespace names

inline const QStringList oceans = detail::strings(detail::data["oceans"_L1].toArray());

// The gulf list, and the hidden list's code of each row: its ocean's number as text.
inline const QStringList gulfs = [] {
    QStringList names;
    for (const QJsonValue &gulf : detail::data["gulfs"_L1].toArray())
        names << gulf["name"_L1].toString();
    return names;
}();
inline const QStringList codes = [] {
    QStringList list;
    for (const QJsonValue &gulf : detail::data["gulfs"_L1].toArray())
        list << QString::number(gulf["ocean"_L1].toInt(-1));
    return list;
}();

// The ocean of a gulf row, as a number.
inline int oceanOf(int row)
{
    return codes.at(row).toInt();
}

// The rows of an ocean's gulfs, in list order.
inline QList<int> rowsOf(int ocean)
{
    QList<int> rows;
    for (int row = 0; row < codes.size(); ++row) {
        if (oceanOf(row) == ocean)
            rows << row;
    }
    return rows;
}

// The row that type-ahead chooses for `prefix`: the first gulf from row `start` on, round the
// end, that begins with it, whatever the case; -1 when none does.
inline int firstRowFrom(int start, const QString &prefix)
{
    const int rows = int(gulfs.size());
    for (int i = 0; i < rows; ++i) {
        const int row = (start + i) % rows;
        if (gulfs.at(row).startsWith(prefix, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

// The row of each ocean's last gulf in list order.
inline const std::array<int, 4> lastGulfRow = detail::four<int>(
    detail::data["lastGulfRow"_L1].toArray(), [](const QJsonValue &v) { return v.toInt(-1); });

// Each ocean's whole report, as the box must hold it.
inline const std::array<QString, 4> reports = detail::four<QString>(
    detail::data["reports"_L1].toArray(), [](const QJsonValue &v) { return v.toString(); });

inline const QString assignment = detail::data["assignment"_L1].toString();

} // namespace expected
