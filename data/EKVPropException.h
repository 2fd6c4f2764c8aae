// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The error of the property-driven persistence. Its message names the method,
// the class of the object, the property and what went wrong, in the fixed
// four-part form that log readers and the error boxes expect.

#include "platform/Exception.h"

class EKVPropException : public Exception {
public:
    // Builds "Method "<method>", Class "<class>", <nameText>, <detail>".
    EKVPropException(const QString& method, const QString& detail, const QString& nameText, const QString& className)
        : Exception(QStringLiteral("Method \"%1\", Class \"%2\", %3, %4").arg(method, className, nameText, detail))
    {
    }

    // The name text every message uses for a property: note the blank before the
    // comma that follows it.
    static QString NameText(const QString& propName) { return QStringLiteral("Property Name \"%1\" ").arg(propName); }

    QString ClassName() const override { return QStringLiteral("EKVPropException"); }

protected:
    // Derived errors that carry a plain message text.
    struct PlainText { };
    EKVPropException(PlainText, const QString& message)
        : Exception(message)
    {
    }
};

// An error of the XML persistence; it carries a plain message.
class EKVXmlException : public EKVPropException {
public:
    explicit EKVXmlException(const QString& message)
        : EKVPropException(PlainText {}, message)
    {
    }
    QString ClassName() const override { return QStringLiteral("EKVXmlException"); }
};
