// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the colouring activities share on top of the activity base, as the
// puzzle form does for the puzzles: the activity's archive and background,
// the framed pictures, the paint pots, the magnifier, the colour points of
// the picture and the count of coloured regions with their labels, a click
// that paints a region, and the keys: Enter confirms, and the keyboard's
// focus goes over the pots, the pictures' regions and the buttons (Tab from
// group to group, the arrow keys within one), where Space acts as a click.
// Each activity adds its own layout, generation and judging.

#include "activities/common/TKeyGroups.h"
#include "activities/common/TKeySteps.h"
#include "activities/common/TPaintPots.h"
#include "activities/common/TPictureRegions.h"
#include "activities/common/TScenFormQuilo.h"
#include "activities/common/TZoomView.h"
#include "data/TQuiloFiles.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class TKVFrame;
class TKVLabel;
class TKVResourceHelper;
class TKVSprite;
class TKVSpriteBitmap;
class TKVSpeedButton;
class TKVSpriteCreator;

class TColouringForm : public TScenFormQuilo {
public:
    // What differs in the shared parts from one colouring activity to the next.
    struct TLayout {
        QString ArchiveName;
        QString ResourceHelperName;
        QString BackgroundName;
        // Whether Enter confirms; where it does not, it acts on the focus as Space.
        bool EnterConfirms = true;
    };

    TColouringForm(TSession& session, int scenario, const TLayout& layout, TComponent* owner = nullptr);
    ~TColouringForm() override;

    TKVResourceHelper* ActivityResourceHelper = nullptr;
    TKVSpriteCreator* masterverfpot = nullptr;
    TKVFrame* zoom_frame = nullptr;
    TKVSpriteCreator* zoom_sprite = nullptr;
    TKVLabel* aantalkleurpunten_label = nullptr;
    TKVLabel* aantal_gekleurd_label = nullptr;

    // The colour points of the current picture, and the regions the child
    // has coloured.
    int ColorPointCount = 0;
    TQuiloFile::TPoints ColorPoints {};
    int ColoredCount = 0;

    TPaintPots& Pots() const { return *m_pots; }
    TKVSprite* Pot(int number) const { return m_pots->Pot(number); }
    // The first pot whose colour is Color, 0 when no pot has it.
    int PotOfColor(TColor color) const { return m_pots->PotOfColor(color); }

    // A click on a pot; an activity built on another adds to it.
    virtual void masterverfpotClick(TKVSprite* sender);

    // The keyboard's focus, and the groups it goes through: the pots, the
    // regions of the pictures the child paints, the buttons.
    enum TKeyGroup { kgPots, kgPictures, kgButtons };
    const TKeyGroups& Keys() const { return *m_keys; }
    // The regions the keys choose from on the painted pictures, found once
    // for each picture loaded.
    const std::vector<TChoosableRegion>& Regions() const;

    void WndProc(TMessage& message) override;

protected:
    TKVFrame* NewFrame(const QString& name, const QRect& bounds);
    // A picture sprite inside Frame on Level, shown as its image is (no
    // transparent colour).
    TKVSpriteCreator* NewPicture(const QString& name, const TKVFrame& frame, int level);
    // A picture the child acts on: a press is a click (PictureClicked) and
    // never a drag, and Space acts on it under the pointer.
    TKVSpriteCreator* NewPaintedPicture(const QString& name, const TKVFrame& frame, int level);
    // The master pot from the activity's archive, the pots laid out from it
    // and the brush in its place.
    void CreatePots(TPotLayout layout = {});
    // The magnifier at Place, magnifying where Where says.
    void CreateZoom(QPoint place, std::function<bool(QPoint)> where);
    TZoomView& Zoom() const { return *m_zoom; }
    // A hidden label for a count, 65 x 25 at Place.
    TKVLabel* NewCountLabel(const QString& name, QPoint place);
    // A new exercise begins: the magnifier as the options say, the badge and
    // the help count hidden.
    void PrepareExercise();
    // Where the magnifier magnifies when it serves everything above Frame's lower edge.
    static std::function<bool(QPoint)> Above(const TKVFrame& frame);
    // Loads a picture into Pictures with its colour points; false when it
    // cannot be read.
    bool LoadPictures(const QString& name, std::initializer_list<TKVSprite*> pictures);

    // The child pressed on Picture at Point of its image (or pressed Space
    // on its region); the magnifier holds its updates meanwhile. Paints the
    // region unless the activity does otherwise.
    virtual void PictureClicked(TKVSprite& picture, QPoint point);
    // The pattern that stands for Color on the picture, or nullptr for the plain colour.
    virtual const TKVSpriteBitmap* PaintPattern(TColor color) const;
    // Colours or un-colours the region at Point of Picture's image with the
    // chosen pot: the click sound, the count and its label follow.
    void PaintRegion(TKVSprite& picture, QPoint point);
    void ShowColoredCount();
    // The labels show the picture's colour points and Coloured regions.
    void ResetCounts(int coloured);

    void SetInputEnabled(bool enabled) override;
    void ExerciseSucceeded() override;
    void InputKeyDown(int& key) override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    void ClickPicture(TKVSprite& picture, QPoint formPoint);
    void AddKeyGroups();
    // The buttons the child may press that show now, the confirm button first.
    std::vector<TKVSpeedButton*> ShownButtons() const;

    const TLayout m_layout;
    std::unique_ptr<TPaintPots> m_pots;
    std::unique_ptr<TZoomView> m_zoom;
    std::vector<TKVSprite*> m_paintedPictures;
    std::unique_ptr<TKeyGroups> m_keys;
    mutable std::vector<TChoosableRegion> m_regions;
    // Where the arrow keys lead among the regions: from deep point to deep
    // point, which lie apart even where one region surrounds another.
    mutable std::vector<QRect> m_regionPoints;
    mutable std::optional<TKeySteps> m_regionSteps;
};
