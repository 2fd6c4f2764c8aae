// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SplashBuilder.h"

#include "data/TKVCipher.h"
#include "sprites/TKVAnimationData.h"
#include "sprites/TKVFrameBitmap.h"
#include "tools/BitmapBuilder.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The letters of the title with the colours of the program's paint pots.
const struct {
    QChar letter;
    QRgb colour;
} Letters[] = {
    { u'Q', 0xFF003CFE },
    { u'u', 0xFFFEFE00 },
    { u'i', 0xFF00008E },
    { u'l', 0xFFFE9600 },
    { u'o', 0xFF00E700 },
};
constexpr int LetterCount = sizeof Letters / sizeof Letters[0];
// Frames between the arrival of one letter and the next.
constexpr int LetterStep = 3;
// Frames a letter takes to fall into place.
constexpr int FallFrames = 6;

QString FrameName(int index) { return QStringLiteral("splash%1.bmp").arg(index, 2, 10, QLatin1Char('0')); }

// Height above its resting place of a letter Age frames after it started
// falling: a drop with one small bounce.
double DropOffset(int age)
{
    if (age < 0)
        return -1;
    if (age >= FallFrames + 2)
        return 0;
    if (age < FallFrames) {
        const double t = 1.0 - double(age + 1) / FallFrames;
        return 220.0 * t * t;
    }
    return age == FallFrames ? 14.0 : 5.0;
}

void DrawOutlinedText(QPainter& painter, const QPointF& at, const QFont& font, const QString& text, QColor fill)
{
    QPainterPath path;
    path.addText(at, font, text);
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
}

}

QImage SplashBuilder::Frame(int index)
{
    QImage image(FrameWidth, FrameHeight, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0xF6, 0xD8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A sunny corner and a strip of grass frame the title.
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(QColor(0xFF, 0xE0, 0x30));
    painter.drawEllipse(QPointF(392, 46), 30, 30);
    painter.setBrush(QColor(0x5C, 0xC8, 0x3A));
    painter.drawRect(QRectF(-4, 276, FrameWidth + 8, 60));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(118);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const auto& letter : Letters)
        width += metrics.horizontalAdvance(letter.letter) + 6;
    double x = (FrameWidth - width) / 2;
    const double baseline = 200;
    for (int i = 0; i < LetterCount; ++i) {
        const double drop = DropOffset(index - i * LetterStep);
        if (drop >= 0)
            DrawOutlinedText(painter, QPointF(x, baseline - drop), font, QString(Letters[i].letter),
                QColor::fromRgb(Letters[i].colour));
        x += metrics.horizontalAdvance(Letters[i].letter) + 6;
    }

    // Once every letter stands, a brush paints a wavy underline from left to right.
    const int paintStart = (LetterCount - 1) * LetterStep + FallFrames + 2;
    if (index >= paintStart) {
        const double progress = std::min(1.0, double(index - paintStart + 1) / (FrameCount - paintStart - 2));
        QPainterPath wave;
        const double left = 70, right = FrameWidth - 70;
        wave.moveTo(left, 240);
        for (double px = left; px <= left + (right - left) * progress; px += 4)
            wave.lineTo(px, 240 + 7 * std::sin((px - left) / 18));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0xE8, 0x20, 0x30), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(wave);
    }
    painter.end();
    return image;
}

QByteArray SplashBuilder::SequenceXml()
{
    // Written by the same persistence that reads it, so that the file and
    // the program can never disagree on its form.
    auto sequence = TKVPersistent::Create<TKVAnimationData>();
    sequence->FrameWidth = FrameWidth;
    sequence->FrameHeight = FrameHeight;
    sequence->NumberOffFrames = FrameCount;
    sequence->BackgroundBitmap = false;
    sequence->AnimationScreenSize = anSizeCustom;
    sequence->AnimationScreenWidth = FrameWidth;
    sequence->AnimationScreenHeigth = FrameHeight;
    for (int i = 0; i < FrameCount; ++i) {
        auto frame = TKVPersistent::Create<TKVFrameBitmap>();
        frame->Number = i;
        frame->Filename = FrameName(i);
        // The last frame rests a little longer before the program goes on.
        frame->AnimationTime = i == FrameCount - 1 ? 6 * FrameTime : FrameTime;
        const QString key = frame->GetItemKey();
        sequence->AnimationData->AddObject(key, std::move(frame));
    }
    return sequence->SaveToBytes(QString(), TKVAnimationData::RootName);
}

std::vector<BuiltEntry> SplashBuilder::BuildEntries(const QByteArray& password)
{
    std::vector<BuiltEntry> entries;
    TKVCipher cipher;
    cipher.DeriveKey(password);
    entries.push_back({ Archive, SequenceEntry, cipher.EncryptBytes(SequenceXml()) });
    for (int i = 0; i < FrameCount; ++i)
        entries.push_back({ Archive, FrameName(i), BitmapBuilder::EncodeBmp24(Frame(i)) });
    return entries;
}
