// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/TLoginChild.h"

#include "records/TRecordStore.h"

#include <QtGlobal>
#include <pwd.h>
#include <unistd.h>

QString TLoginChild::LoginName()
{
    // The password database names the user even where no login shell set
    // the environment (a desktop's autostart).
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    const QString fromEnvironment = qEnvironmentVariable("USER");
    return fromEnvironment.isEmpty() ? QStringLiteral("user") : fromEnvironment;
}

TChild TLoginChild::FindOrAdd(TRecordStore& store, const QString& name)
{
    for (const TChild& child : store.Children())
        if (child.Name == name)
            return child;
    return store.AddChild(name, 0);
}
