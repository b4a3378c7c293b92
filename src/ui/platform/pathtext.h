// The one conversion between the core's byte strings (paths, UTF-8 where valid) and Qt text.
// Every byte survives the round trip, so a path shown, stored or handed to the desktop is the
// path the file system gave.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace mtl::ui {

// Text and paths between the core (bytes, UTF-8 where valid) and Qt. A path may hold bytes
// that are not UTF-8; each such byte travels as the lone code unit U+DC00 + byte, so that
// converting back gives exactly the bytes the file system gave: every path round-trips.
QString qs(std::string_view bytes);
std::string toBytes(const QString& text);
QStringList toQStringList(const std::vector<std::string>& lines);
std::vector<std::string> toStdStrings(const QStringList& lines);

} // namespace mtl::ui
