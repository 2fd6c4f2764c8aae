// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TChildSymbols.h"

#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "settings/TProgramDictionaries.h"

#include <QBitmap>
#include <QImage>
#include <array>

namespace {

struct TSymbol {
    const char* Entry;
    const char* Name;
};

// The order is the record's: a child's symbol number must keep its picture.
// TRANSLATORS: what each symbol a child finds their name by shows.
constexpr std::array<TSymbol, TChildSymbols::Count> Symbols = { {
    { "sun", N_("Sun") },
    { "star", N_("Star") },
    { "apple", N_("Apple") },
    { "fish", N_("Fish") },
    { "cat", N_("Cat") },
    { "car", N_("Car") },
    { "flower", N_("Flower") },
    { "ball", N_("Ball") },
    { "boat", N_("Boat") },
    { "house", N_("House") },
    { "tree", N_("Tree") },
    { "moon", N_("Moon") },
} };

} // namespace

TChildSymbols::TChildSymbols()
    : m_project(std::make_unique<TKVProjectId>())
    , m_resources(std::make_unique<TKVResourceHelper>())
{
    m_project->SetProjectId(QStringLiteral("Quilo"));
    m_resources->SetProjectId(m_project.get());
    // A missing symbol leaves a button without a picture, never a message box.
    m_resources->SetShowErrors(false);
    m_resources->SetFileName(QStringLiteral("P1Scenall.krf"));
}

TChildSymbols::~TChildSymbols() = default;

int TChildSymbols::Valid(int symbol) { return symbol >= 0 && symbol < Count ? symbol : 0; }

QString TChildSymbols::EntryName(int symbol, bool small)
{
    return QStringLiteral("symbol_%1%2.bmp")
        .arg(QString::fromLatin1(Symbols[size_t(Valid(symbol))].Entry), small ? QStringLiteral("_small") : QString());
}

QString TChildSymbols::Name(int symbol)
{
    return TranslateText(QString::fromLatin1(Symbols[size_t(Valid(symbol))].Name));
}

TBitmap TChildSymbols::Picture(int symbol, bool small) const
{
    std::unique_ptr<TBitmap> bitmap = m_resources->CreateResourceObject(EntryName(symbol, small));
    return bitmap ? *bitmap : TBitmap();
}

QPixmap TChildSymbols::Icon(int symbol) const
{
    const QImage image = Picture(symbol, false).Image();
    if (image.isNull())
        return {};
    // The bitmaps key their see-through parts by the colour of their top-left pixel.
    QPixmap icon = QPixmap::fromImage(image);
    icon.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, 0), Qt::MaskInColor)));
    return icon;
}
