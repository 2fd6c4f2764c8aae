// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TSessionParams.h"

#include "data/PersistentClasses.h"
#include "data/TKVXmlDom.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>

// Binds the teacher's options to named properties and moves them between memory and an options
// file. Loading runs from the file through a size check and an XML parse into a separate object,
// which is repaired and then assigned to this one. The numbered colour switches share one lookup,
// which the repair step also uses. Default options take the opposite path, from a new object to a
// file.
const TKVClass& TSessionParams::StaticClass()
{
    using T = TSessionParams;
    // Built once, on the first call. The strings are the property names and need not follow the
    // member names, so renaming a member leaves its string alone. PendingPicture has no entry
    // here.
    static const TKVClass cls = TKVClass::Make<T>(
        QStringLiteral("TSessionParams"), &TKVSessionParams::StaticClass(), [] { return Create<T>(); },
        TKVPropertyTable<T>()
            .Boolean(QStringLiteral("color1"), &T::color1)
            .Boolean(QStringLiteral("color2"), &T::color2)
            .Boolean(QStringLiteral("color3"), &T::color3)
            .Boolean(QStringLiteral("color4"), &T::color4)
            .Boolean(QStringLiteral("color5"), &T::color5)
            .Boolean(QStringLiteral("color6"), &T::color6)
            .Boolean(QStringLiteral("color7"), &T::color7)
            .Boolean(QStringLiteral("color8"), &T::color8)
            .Boolean(QStringLiteral("color9"), &T::color9)
            .Boolean(QStringLiteral("color10"), &T::color10)
            .Boolean(QStringLiteral("opt_picturecolors"), &T::opt_picturecolors)
            .Boolean(QStringLiteral("opt_mirror"), &T::opt_mirror)
            .Boolean(QStringLiteral("opt_zoom"), &T::opt_zoom)
            .Boolean(QStringLiteral("opt_score"), &T::opt_score)
            .Boolean(QStringLiteral("opt3_strict"), &T::opt3_strict)
            .Boolean(QStringLiteral("optpuzz_3x4"), &T::optpuzz_3x4)
            .Boolean(QStringLiteral("optpuzz_4x4"), &T::optpuzz_4x4)
            .Boolean(QStringLiteral("optpuzz_4x5"), &T::optpuzz_4x5)
            .Boolean(QStringLiteral("optpuzz_5x5"), &T::optpuzz_5x5)
            .Boolean(QStringLiteral("opt_askchild"), &T::opt_askchild)
            .Object(QStringLiteral("DataSettings"), &T::DataSettings));
    return cls;
}

TSessionParams::TSessionParams(QString applName)
    : TKVSessionParams(std::move(applName))
{
}

void TSessionParams::SetDefaults()
{
    // Only the members named here are assigned. Colours 6 to 10, the larger puzzle sizes and
    // opt_askchild keep what they hold, which is false in a new object.
    color1 = color2 = color3 = color4 = color5 = true;
    opt_picturecolors = true;
    opt_zoom = true;
    opt_score = true;
    opt3_strict = true;
    optpuzz_3x4 = true;
    opt_mirror = false;
}

namespace {

// Being a template, it yields a const pointer for a const object and a writable one otherwise, so
// reader and setter share one table. A number outside 1 to 10 gives nullptr, which both callers
// test.
template <class Options> auto ColourMember(Options& options, int n) -> decltype(&options.color1)
{
    decltype(&options.color1) switches[] = { &options.color1, &options.color2, &options.color3, &options.color4,
        &options.color5, &options.color6, &options.color7, &options.color8, &options.color9, &options.color10 };
    return n >= 1 && n <= TSessionParams::PaintColourCount ? switches[n - 1] : nullptr;
}

}

bool TSessionParams::ColorSwitch(int n) const
{
    const bool* on = ColourMember(*this, n);
    return on && *on;
}

void TSessionParams::SetColorSwitch(int n, bool on)
{
    if (bool* colour = ColourMember(*this, n))
        *colour = on;
}

void TSessionParams::KeepUsableChoices()
{
    int on = 0;
    for (int n = 1; n <= PaintColourCount; ++n)
        on += ColorSwitch(n) ? 1 : 0;
    // With only colour 3 on, the count starts at 1; colour 1 comes on, the count reaches 2 and the
    // loop ends with 1 and 3 on.
    for (int n = 1; n <= PaintColourCount && on < MinPaintColours; ++n)
        if (!ColorSwitch(n)) {
            SetColorSwitch(n, true);
            ++on;
        }
    if (!optpuzz_3x4 && !optpuzz_4x4 && !optpuzz_4x5 && !optpuzz_5x5)
        optpuzz_3x4 = true;
}

void TSessionParams::SaveOptions(const QString& optionsDir, const QString& optionsFileName) const
{
    // QDir::filePath ignores the folder when the file name is absolute.
    SaveToFile(QDir(optionsDir).filePath(optionsFileName));
}

void TSessionParams::LoadFromBytes(const QByteArray& bytes)
{
    if (bytes.size() > MaxFileSize)
        throw EKVXmlException(QStringLiteral("Options file is too large (%1 bytes)").arg(bytes.size()));
    RegisterPersistentClasses();
    auto fresh = Create<TSessionParams>(ApplName());
    TKVXmlDom dom;
    dom.LoadFromBytes(bytes, QString(), QStringLiteral("Settings"));
    fresh->LoadFromNode(dom.Root());
    // Repairing before Assign means this object never takes on the unusable choices of a file.
    fresh->KeepUsableChoices();
    Assign(fresh.get());
}

void TSessionParams::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    if (file.size() > MaxFileSize)
        throw EKVXmlException(
            QStringLiteral("Options file \"%1\" is too large (%2 bytes)").arg(fileName).arg(file.size()));
    // Asking for one byte over the limit lets LoadFromBytes refuse a file that grew after the size
    // check, instead of parsing a cut-off text.
    LoadFromBytes(file.read(MaxFileSize + 1));
}

void TSessionParams::WriteDefaultOptionsFile(const QString& fileName)
{
    auto params = Create<TSessionParams>(DefaultApplName);
    params->SetDefaults();
    // A new user can start at once: every activity takes part. The program
    // leaves out the ones it has no form for.
    for (int n = 1; n <= params->ScenarioCount(); ++n)
        params->Scenarios |= Bit(n);
    params->SaveToFile(fileName);
}
