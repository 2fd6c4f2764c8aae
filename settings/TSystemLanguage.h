// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which of the program's languages the system speaks, read from the locale
// variables as the C library's message catalogues read them: LANGUAGE, a
// colon list of preferences, first; then the messages locale, where LC_ALL
// overrides LC_MESSAGES and that overrides LANG. As there, LANGUAGE is
// ignored under the "C" or "POSIX" locale (also C.UTF-8, which speaks no
// language either), so that LANG=C always asks for English. The locale's own
// language is the last preference. English when nothing matches.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class TSystemLanguage {
public:
    // The name of the first language asked for that is among Available (the
    // dictionary's languages); English when none is.
    static QString Choose(const QProcessEnvironment& environment, const QStringList& available);
    // The same for this process's environment.
    static QString Current(const QStringList& available);
};
