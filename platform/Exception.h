// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's exception family. Every failure that the class library would
// raise derives from Exception, which carries a message and a class name, so
// that callers can report "ClassName Message" the way the error boxes expect.

#include <QString>
#include <stdexcept>

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString& Message() const { return m_message; }
    virtual QString ClassName() const { return QStringLiteral("Exception"); }

private:
    QString m_message;
};

#define QUILO_DECLARE_EXCEPTION(Name, Base)                                                                            \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        QString ClassName() const override { return QStringLiteral(#Name); }                                           \
    }

// A file could not be opened (missing, unreadable).
QUILO_DECLARE_EXCEPTION(EFOpenError, Exception);
// A stream read or write did not transfer what was asked.
QUILO_DECLARE_EXCEPTION(EReadError, Exception);
QUILO_DECLARE_EXCEPTION(EWriteError, Exception);
// A value outside its allowed range (negative delay, bad index).
QUILO_DECLARE_EXCEPTION(ERangeError, Exception);
// Checked integer arithmetic overflowed.
QUILO_DECLARE_EXCEPTION(EIntOverflow, Exception);
// Invalid data in a file or stream (bad bitmap, bad format).
QUILO_DECLARE_EXCEPTION(EInvalidFormat, Exception);
