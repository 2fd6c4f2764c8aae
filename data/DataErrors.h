// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Errors raised by the data layer's own containers and converters: a text that
// is not a valid value for its property, and a bad index or duplicate in one of
// the string or integer lists; and a data file of the program that cannot be
// read as what it should be.

#include "platform/Exception.h"

#include <utility>

QUILO_DECLARE_EXCEPTION(EConvertError, Exception);
QUILO_DECLARE_EXCEPTION(EStringListError, Exception);

// A data file that came with the program is damaged: the message is the
// technical text, FileName the file, so that the user can be told in plain
// words which file it is (reinstalling the program mends it).
class EDamagedFile : public EFOpenError {
public:
    EDamagedFile(const QString& message, QString fileName)
        : EFOpenError(message)
        , m_fileName(std::move(fileName))
    {
    }
    const QString& FileName() const { return m_fileName; }
    QString ClassName() const override { return QStringLiteral("EDamagedFile"); }

private:
    QString m_fileName;
};
