// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Activity 3, spot the differences: the same picture twice, both coloured,
// the right copy different in one to five regions. A click on a region where
// the two differ gives it the other picture's colour; with strict judging a
// click on a region that agrees gives it a wrong colour, a new difference.
// The help button shows one marker for each difference left.

#include "activities/common/TColouringForm.h"
#include "data/TKVRandom.h"

#include <QPoint>
#include <memory>
#include <vector>

class TKVFrame;
class TKVLabel;
class TKVResourceHelper;
class TKVSpeedButton;
class TKVSprite;
class TKVSpriteCreator;
class TTimer;

class Tscen3 : public TColouringForm {
public:
    static constexpr int ScenarioNumber = 3;
    static constexpr int MaxDifferences = 5;
    // How long the help markers stay: HelpFull in steps of HelpStep, one step
    // per tick of the help timer.
    static constexpr int HelpFull = 500;
    static constexpr int HelpStep = 100;
    static constexpr int HelpInterval = 1000;

    explicit Tscen3(TSession& session, TComponent* owner = nullptr);
    ~Tscen3() override;

    TKVFrame* KVFrame1 = nullptr;
    TKVFrame* KVFrame2 = nullptr;
    TKVSpriteCreator* werksprite1 = nullptr;
    TKVSpriteCreator* werksprite2 = nullptr;
    TKVSpriteCreator* masterverflogo = nullptr;
    TTimer* hulpknoptimer = nullptr;

    // How many differences a picture with PointCount colour points gets: one
    // for up to four points, one to three up to ten, one to five beyond.
    static int DifferenceCount(int pointCount, TKVRandom& random);
    // The colour a colour code paints: the table's colours 1 to 11, white
    // for every other code.
    static TColor CodeColor(int code);

    int Differences() const { return m_differences; }
    int HelpCountdown() const { return m_helpCountdown; }
    TKVSprite* LeftPicture() const;
    TKVSprite* RightPicture() const;
    // The difference markers, marker i at index i - 1.
    const std::vector<TKVSprite*>& Markers() const { return m_markers; }
    // The form point over pixel (X, Y) of the picture as the left one shows
    // it; on the right picture it sits at 299 - X when mirroring is on.
    QPoint LeftPicturePoint(int x, int y) const;
    QPoint RightPicturePoint(int x, int y) const;

    // Event handlers.
    void hulpknopClick();
    void hulpknoptimerTimer();

protected:
    bool GenerateExercise() override;
    void JudgeExercise() override;
    void SetInputEnabled(bool enabled) override;
    void PictureClicked(TKVSprite& picture, QPoint point) override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    void CreateComponents();
    void CreateMarkers();
    bool LoadPicture(const QString& name);
    // Settles every colour code for this exercise: random codes and, with
    // the teacher's colours, the pots' colours.
    void FixCodes();
    void ColourFromCodes(TKVSprite& picture) const;
    // The colour points that decide the colour of a region (the last point
    // painted in it), one for each region that has colour points and is of
    // the size most regions have (TDifferenceChoice).
    std::vector<int> RegionDecidingPoints() const;
    // Gives Count of the Candidates (at most all of them, drawn at random) a
    // new colour code, and as many differences.
    void ChangeCodes(int count, std::vector<int>& candidates);
    // A click at (X, Y) of Clicked's image, compared with Other.
    void ClickPicture(TKVSprite& clicked, TKVSprite& other, int x, int y);
    // A colour of the session's pots other than Avoid, or nothing when every
    // pot has that colour.
    bool DrawPenaltyColor(TColor avoid, TColor& color);
    void SetDifferences(int count);
    void ShowHelp();
    void HideMarkers();
    bool StrictOn() const;

    std::vector<TKVSprite*> m_markers;
    int m_differences = 0;
    int m_helpCountdown = 0;
};
