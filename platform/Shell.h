// The shell's services: opening an address or a document with the user's handler,
// starting a program, and finding a disc by its volume label.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zeznik::platform {

// Opens a web address, or a file with the program the system associates with it.
// False when the system has no handler for it.
bool OpenLink(const QString& address);

// Starts a program detached from this one; false when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments = {});

// The root folder of the first mounted optical disc whose volume label is exactly
// the label; nothing when no such disc is in a drive.
std::optional<QString> FindDiscByLabel(const QString& label);

}  // namespace zeznik::platform
