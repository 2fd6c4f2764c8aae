// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PoCatalogue.h"

#include "platform/Exception.h"

#include <QFile>
#include <QStringList>
#include <cstdlib>
#include <gettext-po.h>
#include <memory>

namespace {

// libgettextpo reports problems through a handler without a context pointer;
// the build reads one file at a time, so the problems of the current read
// collect here.
thread_local QStringList* currentProblems = nullptr;

QString Where(const char* fileName, size_t line)
{
    if (!fileName)
        return QString();
    QString where = QString::fromLocal8Bit(fileName);
    if (line != size_t(-1))
        where += u':' + QString::number(line);
    return where + QStringLiteral(": ");
}

void Report(int severity, const char* fileName, size_t line, const char* text)
{
    if (severity == PO_SEVERITY_WARNING || !currentProblems)
        return;
    currentProblems->append(Where(fileName, line) + QString::fromUtf8(text).trimmed());
}

void OnError(int severity, po_message_t, const char* fileName, size_t line, size_t, int, const char* text)
{
    Report(severity, fileName, line, text);
    // The library does not expect a fatal error's handler to return.
    if (severity == PO_SEVERITY_FATAL_ERROR)
        std::abort();
}

void OnError2(int severity, po_message_t, const char* fileName1, size_t line1, size_t, int, const char* text1,
    po_message_t, const char*, size_t, size_t, int, const char* text2)
{
    Report(severity, fileName1, line1, (QByteArray(text1) + ' ' + text2).constData());
    if (severity == PO_SEVERITY_FATAL_ERROR)
        std::abort();
}

const po_xerror_handler ErrorHandler = { OnError, OnError2 };

struct TFileCloser {
    void operator()(po_file_t file) const { po_file_free(file); }
};

}

PoCatalogue PoCatalogue::Read(const QString& fileName)
{
    // A file that cannot be opened is a fatal error inside the library, so it
    // is ruled out here first.
    QFile probe(fileName);
    if (!probe.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open %1: %2").arg(fileName, probe.errorString()));
    probe.close();

    QStringList problems;
    currentProblems = &problems;
    std::unique_ptr<po_file, TFileCloser> file(po_file_read(QFile::encodeName(fileName).constData(), &ErrorHandler));
    currentProblems = nullptr;
    if (!file || !problems.isEmpty())
        throw EInvalidFormat(
            problems.isEmpty() ? QStringLiteral("%1: not a PO file").arg(fileName) : problems.join(u'\n'));

    PoCatalogue catalogue;
    // The library hands out a copy of the header that the caller frees.
    if (char* header = const_cast<char*>(po_file_domain_header(file.get(), nullptr))) {
        catalogue.m_header = QString::fromUtf8(header);
        std::free(header);
    }
    const po_message_iterator_t messages = po_message_iterator(file.get(), nullptr);
    while (const po_message_t message = po_next_message(messages)) {
        const char* id = po_message_msgid(message);
        if (po_message_is_obsolete(message) || !*id)
            continue;
        const char* context = po_message_msgctxt(message);
        catalogue.m_messages.push_back({ context ? QString::fromUtf8(context) : QString(), QString::fromUtf8(id),
            QString::fromUtf8(po_message_msgstr(message)), po_message_is_fuzzy(message) != 0 });
    }
    po_message_iterator_free(messages);
    return catalogue;
}

QString PoCatalogue::HeaderField(const QString& name) const
{
    const QByteArray header = m_header.toUtf8();
    char* value = po_header_field(header.constData(), name.toUtf8().constData());
    if (!value)
        return QString();
    const QString result = QString::fromUtf8(value);
    std::free(value);
    return result;
}
