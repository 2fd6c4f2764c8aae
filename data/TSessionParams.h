// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's options for a session, as kept in an options file: the allowed
// activities, the ten paint colours offered, the activity switches and puzzle
// sizes, and the excluded pictures. Files are read into a fresh object first,
// so a bad file leaves the current options as they were.

#include "data/TDataSettings.h"
#include "data/TKVSessionParams.h"

class TSessionParams : public TKVSessionParams {
    KV_DECLARE_CLASS(TSessionParams)

public:
    // The name the program gives its own options.
    static inline const QString DefaultApplName = QStringLiteral("Quilo");
    // An options file is a few kilobytes; anything beyond this is refused
    // before it is parsed.
    static constexpr qint64 MaxFileSize = 1024 * 1024;
    // Colouring needs a choice: at least this many paint colours stay on.
    static constexpr int MinPaintColours = 2;
    static constexpr int PaintColourCount = 10;

    bool color1 = false, color2 = false, color3 = false, color4 = false, color5 = false;
    bool color6 = false, color7 = false, color8 = false, color9 = false, color10 = false;
    bool opt_picturecolors = false;
    bool opt_mirror = false;
    bool opt_zoom = false;
    bool opt_score = false;
    bool opt3_strict = false;
    bool optpuzz_3x4 = false;
    bool optpuzz_4x4 = false;
    bool optpuzz_4x5 = false;
    bool optpuzz_5x5 = false;
    // Start asks who is playing, so each exercise is recorded for that child.
    bool opt_askchild = false;
    std::unique_ptr<TDataSettings> DataSettings;
    // The picture the next exercise must use (set by the main menu).
    QString PendingPicture;

    int ScenarioCount() const override { return 8; }
    // Whether paint colour N (1 to 10) is offered; false for any other N.
    bool ColorSwitch(int n) const;
    void SetColorSwitch(int n, bool on);
    // Repairs options that no teacher could set on the options form: fewer
    // than two paint colours on (the lowest ones that are off come on) or no
    // puzzle size allowed (the smallest comes on).
    void KeepUsableChoices();
    // The options a new session starts with.
    void SetDefaults();
    // Writes the options to Dir + FileName.
    void SaveOptions(const QString& optionsDir, const QString& optionsFileName) const;

    // Reads an options file (root "Settings", no prefix) and takes its values.
    // On any error (unreadable, too large, malformed, wrong root, bad value) it
    // raises and this object is unchanged.
    void LoadFromFile(const QString& fileName);
    void LoadFromBytes(const QByteArray& bytes);

    // Writes the default options file that ships with the program.
    static void WriteDefaultOptionsFile(const QString& fileName);

protected:
    explicit TSessionParams(QString applName = {});
};
